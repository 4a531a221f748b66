// The run's frames: starting a run, one tick of the animation (caption,
// status, pace, keys), the whole frame for a SimTime (header, the object at
// rest and in motion, the camera, then the drawing of the mode), and drawing
// any frame of the run on request.

#include "simulation/simulation.h"

#include "simulation/frame.h"
#include "simulation/look.h"

#include <cstdint>

namespace lumorra {

namespace {

// For a projector the letters and the axes grow with the lines, for one frame
// only: the window's font is what the rest of the program writes in, and an
// error in the frame must not leave it grown. The surface of a scaled screen
// grows its letters itself (its points have more pixels), so they grow here
// only by what the projector adds.
class GrownLetters {
public:
    GrownLetters(Kernel& k, double scale)
        : k_(k), size_(k.DrawCanvas ? k.DrawCanvas->font.size : 0), on_(scale != 1.0)
    {
        if (!on_)
            return;
        k_.SetFontSize(ScaledPixels(size_, scale / k_.PixelRatio()));
        k_.LineScale = scale;
    }
    ~GrownLetters()
    {
        if (!on_)
            return;
        k_.SetFontSize(size_);
        k_.LineScale = 1.0;
    }
    GrownLetters(const GrownLetters&) = delete;
    GrownLetters& operator=(const GrownLetters&) = delete;

private:
    Kernel& k_;
    int size_;
    bool on_;
};

} // namespace

void Simulation::StartRun(const ParameterSet& p)
{
    StartRun(RequireRun(p, K.Language));
}

void Simulation::StartRun(PreparedRun run)
{
    run_ = std::make_shared<const PreparedRun>(std::move(run));
    pace_.StartRun(run_->Parameters().PauseMs);
    ApplyPalette();
    ApplyView(K, *run_, fitView_);
    GoToFrameIndex(0);
    K.SetBackColor(ColorBlack);
    animationRunning_ = true;
    runShown_ = true;
}

void Simulation::ApplyPalette()
{
    K.InitPalette();
    if (K.ColorMode == 0)
        K.InitPrintPalette();
}

void Simulation::ColourModeChanged()
{
    if (!run_)
        return;
    ApplyPalette();
    K.SetBackColor(ColorBlack);
    RedrawShownFrame();
}

void Simulation::SetProjector(bool on)
{
    projector_ = on;
    RedrawShownFrame();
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
    FrameView view{compare_, fitView_, K.Language};
    view.blackWhite = K.ColorMode == 0;
    view.projector = projector_;
    view.scale = FrameScale();
    const GrownLetters grown(K, view.scale);
    BeginExtraViews();
    const DrawnFrame drawn = DrawRunFrame(K, *run_, simTime, view);
    DrawExtraViews(drawn.finished);
    K.Status.SetCaption(caption);
    return drawn.finished;
}

} // namespace lumorra
