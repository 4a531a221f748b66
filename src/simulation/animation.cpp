// The run's frames: starting a run, one tick of the animation (caption,
// status, pace, keys), the whole frame for a SimTime (header, the object at
// rest and in motion, the camera, then the drawing of the mode), and drawing
// any frame of the run on request.

#include "simulation/simulation.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace lumorra {

void Simulation::StartRun(const ParameterSet& p)
{
    PrepareScene(p);
    animationRunning_ = true;
    runShown_ = true;
}

void Simulation::GoToFrameIndex(std::int64_t k)
{
    frameIndex_ = k;
    simTime_ = timeline_.FrameTime(k);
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

    K.CaptionStatus = Text(Forward ? Entry::GenerationCaption : Entry::ReconstructionCaption);
    K.CaptionStatus += Text(Relativistic ? Entry::RelativisticCaption : Entry::ClassicalCaption);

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
    if (const auto last = timeline_.LastFrame(); last && k > *last)
        k = *last;
    const bool finished = DrawFrame(timeline_.FrameTime(k));
    frameIndex_ = k + 1;
    simTime_ = timeline_.FrameTime(frameIndex_);
    animationRunning_ = !finished;
    if (finished)
        K.StatusLeft.clear();
    return finished;
}

bool Simulation::DrawFrame(double simTime)
{
    simTime_ = simTime;
    BeginExtraViews();
    CameraScreenX = ScreenX(0);
    CameraScreenY = ScreenY(0);
    // Clearing empties the caption status; the frame keeps the run's own, or
    // the caption would never say which run is animating.
    const QString caption = K.CaptionStatus;
    K.ClearGraphics();
    K.CaptionStatus = caption;

    // Header: photo time and position left, speed and calculation right.
    const int ch = K.CharHeight;
    K.SetTextAlign(0, 0);
    K.TextAt(0, 2 * ch, QStringLiteral(" t0 =") + PhotoTimeText + QStringLiteral(", x0 = ") + parameters_.PositionText,
             ColorWhite);
    TimeText = Kernel::FormatReal(simTime_, 2.1);
    K.TextAt(0, 3 * ch, QStringLiteral(" t  =") + TimeText,
             simTime_ < PointTable[1][1].EmitTime ? ColorWhite : ColorYellow);
    K.SetTextAlign(2, 0);
    K.TextAt(K.ScreenWidth(), 2 * ch, QStringLiteral("v = ") + parameters_.VelocityText + QStringLiteral("*c "),
             ColorWhite);
    K.TextAt(K.ScreenWidth(), 3 * ch, Text(Relativistic ? Entry::RelativisticHeader : Entry::ClassicalHeader),
             ColorWhite);
    if (Simultaneous)
        K.TextAt(K.ScreenWidth(), 4 * ch, Text(Entry::SimultaneousHeader), ColorWhite);

    const int top = ScreenY(CentreZ + ObjectLength / 2);
    const int bottom = ScreenY(CentreZ - ObjectLength / 2);

    // The object at rest where it stands at the photo; its depth is always the
    // uncontracted one.
    K.SetLineWidth(1);
    K.SetLineStyle(4);
    for (int i = 1; i <= RowCount; ++i) {
        const int x = ScreenX(PhotoPosition - BlockDepth * (i - 1));
        K.DrawLine(x, top, x, bottom, ColorDarkGray);
    }
    {
        const int xLast = ScreenX(PhotoPosition - BlockDepth * (RowCount - 1));
        const int xFront = ScreenX(PhotoPosition);
        K.DrawLine(xLast, top, xFront, top, ColorDarkGray);
        K.DrawLine(xLast, bottom, xFront, bottom, ColorDarkGray);
    }

    DrawCamera();

    // The moving object at SimTime, with the camera's solid 3-pixel pen.
    const double front = (simTime_ + PhotoTime) * Velocity;
    for (int i = 1; i <= RowCount; ++i) {
        const int x = ScreenX(front - (i - 1) * RowSpacing);
        K.DrawLine(x, top, x, bottom, ColorWhite);
    }
    {
        const int xLast = ScreenX(front - (RowCount - 1) * RowSpacing);
        const int xFront = ScreenX(front);
        K.DrawLine(xLast, top, xFront, top, ColorWhite);
        K.DrawLine(xLast, bottom, xFront, bottom, ColorWhite);
    }

    K.SetLineWidth(1);
    K.SetFill(255, ColorYellow, ColorYellow);

    const bool finished = Forward ? GenerationFrame() : ReconstructionFrame();
    if (finished && compare_)
        DrawComparison();
    DrawExtraViews(finished);
    return finished;
}

void Simulation::DrawCamera()
{
    // Black box, light-grey rim with a 10-pixel opening towards the object.
    const int cx = CameraScreenX;
    const int cy = CameraScreenY;
    K.SetFill(0, ColorWhite, ColorWhite);
    K.SetLineStyle(1);
    K.SetLineWidth(3);
    if (PassBy) {
        K.FillBar(cx - 40, cy, 80, 40);
        K.MoveTo(cx + 5, cy);
        K.LineTo(cx - 40, cy, ColorLightGray);
        K.LineTo(cx - 40, cy + 40, ColorLightGray);
        K.LineTo(cx + 40, cy + 40, ColorLightGray);
        K.LineTo(cx + 40, cy, ColorLightGray);
        K.LineTo(cx - 5, cy, ColorLightGray);
    } else {
        K.FillBar(cx, cy - 40, 40, 80);
        K.MoveTo(cx, cy - 5);
        K.LineTo(cx, cy - 40, ColorLightGray);
        K.LineTo(cx + 40, cy - 40, ColorLightGray);
        K.LineTo(cx + 40, cy + 40, ColorLightGray);
        K.LineTo(cx, cy + 40, ColorLightGray);
        K.LineTo(cx, cy + 5, ColorLightGray);
    }
}

int Simulation::RayColor(const RayPoint& p) const
{
    return (p.Position.X < 0 || PassBy) ? ColorYellow : ColorBrown;
}

} // namespace lumorra
