// The run's frames: starting a run, one tick of the animation (caption,
// status, pace, keys), the whole frame for a SimTime (header, the object at
// rest and in motion, the camera, then the drawing of the mode), and drawing
// any frame of the run on request.

#include "simulation/simulation.h"

#include "simulation/frame.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace lumorra {

void Simulation::StartRun(const ParameterSet& p)
{
    StartRun(RequireRun(p, K.Language));
}

void Simulation::StartRun(PreparedRun run)
{
    run_ = std::make_shared<const PreparedRun>(std::move(run));
    pauseMs_ = run_->Parameters().PauseMs;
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
    paceMark_.reset();
}

void Simulation::SetSingleStep(bool on)
{
    singleStep_ = on;
    paceMark_.reset();
}

bool Simulation::HandleKey(int key)
{
    switch (key) {
    case 'e':
        SetSingleStep(!singleStep_);
        if (singleStep_) {
            K.StatusLeft = Text(Entry::SingleStepStatus);
            return true;
        }
        break;
    case '+':
        if (pauseMs_ >= 2)
            pauseMs_ /= 2;
        break;
    case '-':
        // Doubled without a cap, as long as the 32-bit value holds it.
        if (pauseMs_ <= std::numeric_limits<std::int32_t>::max() / 2
            && pauseMs_ >= std::numeric_limits<std::int32_t>::min() / 2)
            pauseMs_ *= 2;
        break;
    default:
        break;
    }
    return false;
}

std::optional<Clock::TimePoint> Simulation::NextFrameDue() const
{
    if (!animationRunning_ || singleStep_)
        return std::nullopt;
    if (!paceMark_ || pauseMs_ < 0)
        return K.Time->Now();
    return *paceMark_ + std::chrono::milliseconds(pauseMs_);
}

void Simulation::AnimationStep()
{
    if (!animationRunning_) {
        LanguagePrompt();
        return;
    }

    const ParameterSet& p = run_->Parameters();
    K.CaptionStatus = Text(p.Forward ? Entry::GenerationCaption : Entry::ReconstructionCaption);
    K.CaptionStatus += Text(p.Relativistic ? Entry::RelativisticCaption : Entry::ClassicalCaption);

    if (!singleStep_) {
        K.StatusLeft = Text(Entry::ContinuousStatus);
        // Keys pressed during the pause act at once: "+" and "-" change the
        // pause of the frame that is waiting, "e" stops before it.
        while (K.KeyWaiting())
            if (HandleKey(K.ReadKeyCode()))
                return;
        const Clock::TimePoint now = K.Time->Now();
        if (!paceMark_) {
            // The run's first tick (or the first after single steps): the
            // pause counts from here.
            paceMark_ = now;
            if (pauseMs_ >= 0)
                return;
        }
        const Clock::TimePoint due = *paceMark_ + std::chrono::milliseconds(pauseMs_ < 0 ? 0 : pauseMs_);
        if (pauseMs_ >= 0 && now <= due)
            return;
        // The next pause counts from when this frame fell due, so the pictures
        // keep their pace although ticks come a little late; a frame that came
        // later than a whole pause (a dialog was open, say) starts afresh.
        paceMark_ = (pauseMs_ > 0 && now - due < std::chrono::milliseconds(pauseMs_)) ? due : now;
    } else {
        if (!K.KeyWaiting())
            return;
        // The key lets this frame through, whatever it does besides.
        HandleKey(K.ReadKeyCode());
    }

    ShowFrame(frameIndex_);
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
        K.StatusLeft.clear();
    return finished;
}

bool Simulation::DrawFrame(double simTime)
{
    simTime_ = simTime;
    if (!run_)
        return false;
    // Clearing empties the caption status; the frame keeps the run's own, or
    // the caption would never say which run is animating.
    const QString caption = K.CaptionStatus;
    const DrawnFrame drawn = DrawRunFrame(K, *run_, simTime, FrameView{compare_, fitView_, K.Language});
    K.CaptionStatus = caption;
    return drawn.finished;
}

} // namespace lumorra
