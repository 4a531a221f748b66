// The run's frames: starting a run, one tick of the animation (caption,
// status, pace, keys), the whole frame for a SimTime (header, the object at
// rest and in motion, the camera, then the drawing of the mode), and drawing
// any frame of the run on request.

#include "simulation/simulation.h"

#include "simulation/frame.h"

#include <cstdint>

namespace lumorra {

void Simulation::StartRun(const ParameterSet& p)
{
    StartRun(RequireRun(p, K.Language));
}

void Simulation::StartRun(PreparedRun run)
{
    run_ = std::make_shared<const PreparedRun>(std::move(run));
    pace_.StartRun(run_->Parameters().PauseMs);
    K.ColorMode = 1;
    K.InitPalette();
    ApplyView(K, *run_, fitView_);
    GoToFrameIndex(0);
    K.SetBackColor(ColorBlack);
    animationRunning_ = true;
    runShown_ = true;
}

const ParameterSet& Simulation::RunParameters() const
{
    static const ParameterSet none;
    return run_ ? run_->Parameters() : none;
}

const RunTimeline& Simulation::Timeline() const
{
    static const RunTimeline none;
    return run_ ? run_->Timeline() : none;
}

const WorldWindow& Simulation::ShownWindow() const
{
    static const WorldWindow none;
    return run_ ? run_->View(fitView_) : none;
}

void Simulation::GoToFrameIndex(std::int64_t k)
{
    frameIndex_ = k;
    simTime_ = Timeline().FrameTime(k);
    // The frame after a jump waits its full pause.
    pace_.Restart();
}

void Simulation::SetSingleStep(bool on)
{
    pace_.SetSingleStep(on);
}

std::optional<Clock::TimePoint> Simulation::NextFrameDue() const
{
    if (!animationRunning_)
        return std::nullopt;
    return pace_.NextDue(K.Time->Now());
}

StepReport Simulation::AnimationStep()
{
    StepReport report;
    if (!animationRunning_) {
        report.promptDue = dialogue_.LanguagePromptDue();
        return report;
    }
    const QString captionBefore = K.Status.Caption(), leftBefore = K.Status.Left();
    const qsizetype keysBefore = K.KeyBuffer.size();

    const ParameterSet& p = run_->Parameters();
    K.Status.SetCaption(Text(p.Forward ? Entry::GenerationCaption : Entry::ReconstructionCaption) +
                        Text(p.Relativistic ? Entry::RelativisticCaption : Entry::ClassicalCaption));
    if (!pace_.SingleStep())
        K.Status.SetLeft(Text(Entry::ContinuousStatus));
    const Pace::Verdict verdict = pace_.Tick(K);
    if (verdict.switchedToSingle)
        K.Status.SetLeft(Text(Entry::SingleStepStatus));
    if (verdict.frameDue) {
        ShowFrame(frameIndex_);
        report.frameDrawn = true;
    }

    report.keysTaken = K.KeyBuffer.size() != keysBefore;
    report.statusChanged = K.Status.Caption() != captionBefore || K.Status.Left() != leftBefore;
    return report;
}

bool Simulation::ShowFrame(std::int64_t k)
{
    if (k < 0)
        k = 0;
    if (const auto last = Timeline().LastFrame(); last && k > *last)
        k = *last;
    const bool finished = DrawFrame(Timeline().FrameTime(k));
    frameIndex_ = k + 1;
    simTime_ = Timeline().FrameTime(frameIndex_);
    animationRunning_ = !finished;
    if (finished)
        K.Status.SetLeft(QString());
    return finished;
}

bool Simulation::DrawFrame(double simTime)
{
    simTime_ = simTime;
    if (!run_)
        return false;
    // Clearing empties the caption status; the frame keeps the run's own, or
    // the caption would never say which run is animating.
    const QString caption = K.Status.Caption();
    BeginExtraViews();
    const DrawnFrame drawn = DrawRunFrame(K, *run_, simTime, FrameView{compare_, fitView_, K.Language});
    DrawExtraViews(drawn.finished);
    K.Status.SetCaption(caption);
    return drawn.finished;
}

} // namespace lumorra
