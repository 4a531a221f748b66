// One tick of the animation: caption and status, pace, keys, the header, the
// object at rest and in motion, the camera, then the drawing of the mode.

#include "simulation/simulation.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace lumorra {

void Simulation::AnimationStep()
{
    if (!AnimationRunning) {
        LanguagePrompt();
        return;
    }

    K.CaptionStatus = Text(Forward ? 14 : 15);
    K.CaptionStatus += Text(Relativistic ? 16 : 17);

    if (!SingleStep) {
        K.StatusLeft = Text(18);
        // The previous frame's drawing and showing count as part of this pause;
        // a frame that took longer than the pause is followed at once.
        const auto now = K.Time->Now();
        if (PauseMs >= 0)
            K.Time->WaitPast(PaceMark.value_or(now) + std::chrono::milliseconds(PauseMs));
        PaceMark = K.Time->Now();
    } else if (!K.KeyWaiting()) {
        return;
    }

    switch (K.ReadKeyCode()) {
    case 'e':
        SingleStep = !SingleStep;
        if (SingleStep) {
            K.StatusLeft = Text(19);
            PaceMark.reset();
        }
        break;
    case '+':
        if (PauseMs >= 2)
            PauseMs /= 2;
        break;
    case '-':
        // A continuous frame waits without handling any event, so a pause
        // doubled without end would freeze the window for days; doubling
        // stops at MaxDoubledPauseMs (and never leaves the 32-bit range).
        if (PauseMs <= MaxDoubledPauseMs / 2 && PauseMs >= std::numeric_limits<std::int32_t>::min() / 2)
            PauseMs *= 2;
        break;
    default:
        break;
    }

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
    K.TextAt(0, 2 * ch, QStringLiteral(" t0 =") + PhotoTimeText + QStringLiteral(", x0 = ") + PositionAnswer,
             ColorWhite);
    TimeText = Kernel::FormatReal(SimTime, 2.1);
    K.TextAt(0, 3 * ch, QStringLiteral(" t  =") + TimeText,
             SimTime < PointTable[1][1].EmitTime ? ColorWhite : ColorYellow);
    K.SetTextAlign(2, 0);
    K.TextAt(K.ScreenWidth(), 2 * ch, QStringLiteral("v = ") + VelocityAnswer + QStringLiteral("*c "), ColorWhite);
    K.TextAt(K.ScreenWidth(), 3 * ch, Text(Relativistic ? 20 : 21), ColorWhite);
    if (Simultaneous)
        K.TextAt(K.ScreenWidth(), 4 * ch, Text(22), ColorWhite);

    const int top = ScreenY(CentreZ + ObjectLength / 2);
    const int bottom = ScreenY(CentreZ - ObjectLength / 2);

    // The object at rest where it stands at the photo; its depth is always 20,
    // the uncontracted one.
    K.SetLineWidth(1);
    K.SetLineStyle(4);
    for (int i = 1; i <= RowCount; ++i) {
        const int x = ScreenX(PhotoPosition - 20.0 * (i - 1));
        K.DrawLine(x, top, x, bottom, ColorDarkGray);
    }
    {
        const int xLast = ScreenX(PhotoPosition - 20.0 * (RowCount - 1));
        const int xFront = ScreenX(PhotoPosition);
        K.DrawLine(xLast, top, xFront, top, ColorDarkGray);
        K.DrawLine(xLast, bottom, xFront, bottom, ColorDarkGray);
    }

    DrawCamera();

    // The moving object at SimTime, with the camera's solid 3-pixel pen.
    const double front = (SimTime + PhotoTime) * Velocity;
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

    if (Forward)
        GenerationFrame();
    else
        ReconstructionFrame();

    if (!AnimationRunning)
        K.StatusLeft.clear();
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
