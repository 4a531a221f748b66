// One frame of a prepared run: the header, the object at rest and in motion,
// the camera, then the drawing of the run's mode.

#include "picture/framedrawing.h"
#include "kernel/format.h"
#include "model/texts.h"

#include <algorithm>
#include <cstdlib>

namespace lumorra {

void ApplyView(Kernel& K, const PreparedRun& run, bool fitted)
{
    K.SetViewport(ViewMargin, K.ScreenWidth() - ViewMargin, ViewMargin, K.ScreenHeight() - ViewMargin);
    const WorldMap& m = K.World();
    const WorldWindow w = OneScaleWindow(run.View(fitted), m.ViewRight() - m.ViewLeft(), m.ViewBottom() - m.ViewTop());
    K.SetWorldWindow(w.Left, w.Right, w.Bottom, w.Top);
}

DrawnFrame DrawRunFrame(Kernel& K, const PreparedRun& run, double simTime, const FrameView& view)
{
    FrameDrawing f{K, run, view, simTime, QPoint(K.WorldToScreenX(0), K.WorldToScreenY(0))};
    const ParameterSet& p = run.Parameters();
    const SceneGeometry& s = run.Scene();
    K.ClearGraphics();

    // Header: photo time and position left, speed and calculation right.
    const int ch = K.CharHeight();
    K.SetTextAlign(AlignH::Left, AlignV::Bottom);
    K.TextAt(0, 2 * ch, QStringLiteral(" t0 =") + s.PhotoTimeText + QStringLiteral(", x0 = ") + p.PositionText,
             ColorWhite);
    K.TextAt(0, 3 * ch, QStringLiteral(" t  =") + FormatReal(simTime, {2, 1}),
             simTime < s.PointTable[1][1].EmitTime ? ColorWhite : ColorYellow);
    K.SetTextAlign(AlignH::Right, AlignV::Bottom);
    K.TextAt(K.ScreenWidth(), 2 * ch, QStringLiteral("v = ") + p.VelocityText + QStringLiteral("*c "), ColorWhite);
    K.TextAt(K.ScreenWidth(), 3 * ch,
             TableText(p.Relativistic ? Entry::RelativisticHeader : Entry::ClassicalHeader, view.language), ColorWhite);
    if (p.Simultaneous)
        K.TextAt(K.ScreenWidth(), 4 * ch, TableText(Entry::SimultaneousHeader, view.language), ColorWhite);

    const int top = f.ScreenY(s.CentreZ + p.ObjectLength / 2);
    const int bottom = f.ScreenY(s.CentreZ - p.ObjectLength / 2);

    // The object at rest where it stands at the photo; its depth is always the
    // uncontracted one.
    K.SetLineWidth(1);
    K.SetLineStyle(LineStyle::DashDot);
    const int restWidth = f.W(1);
    for (int i = 1; i <= p.RowCount; ++i) {
        const int x = f.ScreenX(s.PhotoPosition - BlockDepth * (i - 1));
        DrawWideLine(K, QPoint(x, top), QPoint(x, bottom), ColorDarkGray, restWidth);
    }
    {
        const int xLast = f.ScreenX(s.PhotoPosition - BlockDepth * (p.RowCount - 1));
        const int xFront = f.ScreenX(s.PhotoPosition);
        DrawWideLine(K, QPoint(xLast, top), QPoint(xFront, top), ColorDarkGray, restWidth);
        DrawWideLine(K, QPoint(xLast, bottom), QPoint(xFront, bottom), ColorDarkGray, restWidth);
    }

    DrawCamera(K, f.camera, p.PassBy, view.scale);

    // The moving object at simTime, with the camera's solid 3-pixel pen.
    const double front = (simTime + s.PhotoTime) * p.Velocity;
    for (int i = 1; i <= p.RowCount; ++i) {
        const int x = f.ScreenX(front - (i - 1) * s.RowSpacing);
        K.DrawLine(x, top, x, bottom, ColorWhite);
    }
    {
        const int xLast = f.ScreenX(front - (p.RowCount - 1) * s.RowSpacing);
        const int xFront = f.ScreenX(front);
        K.DrawLine(xLast, top, xFront, top, ColorWhite);
        K.DrawLine(xLast, bottom, xFront, bottom, ColorWhite);
    }

    K.SetLineWidth(1);
    K.SetFill(255, ColorYellow, ColorYellow);

    DrawnFrame drawn;
    drawn.finished = p.Forward ? f.Generation() : f.Reconstruction(drawn);
    if (drawn.finished && view.compare)
        f.Comparison();
    return drawn;
}

void DrawCamera(Kernel& K, QPoint camera, bool passBy, double scale)
{
    // Black box, light-grey rim with a 10-pixel opening towards the object.
    const int cx = camera.x();
    const int cy = camera.y();
    const int a = ScaledPixels(40, scale), o = ScaledPixels(5, scale);
    K.SetFill(0, ColorWhite, ColorWhite);
    K.SetLineStyle(LineStyle::Solid);
    K.SetLineWidth(ScaledPixels(3, scale));
    if (passBy) {
        K.FillBar(cx - a, cy, 2 * a, a);
        K.MoveTo(cx + o, cy);
        K.LineTo(cx - a, cy, ColorLightGray);
        K.LineTo(cx - a, cy + a, ColorLightGray);
        K.LineTo(cx + a, cy + a, ColorLightGray);
        K.LineTo(cx + a, cy, ColorLightGray);
        K.LineTo(cx - o, cy, ColorLightGray);
    } else {
        K.FillBar(cx, cy - a, a, 2 * a);
        K.MoveTo(cx, cy - o);
        K.LineTo(cx, cy - a, ColorLightGray);
        K.LineTo(cx + a, cy - a, ColorLightGray);
        K.LineTo(cx + a, cy + a, ColorLightGray);
        K.LineTo(cx, cy + a, ColorLightGray);
        K.LineTo(cx, cy + o, ColorLightGray);
    }
}

void DrawWideLine(Kernel& K, QPoint from, QPoint to, int colour, int width)
{
    K.SetLineWidth(1);
    if (width <= 1) {
        K.DrawLine(from.x(), from.y(), to.x(), to.y(), colour);
        return;
    }
    // Side by side across the line's main direction, centred on it.
    const bool flat = std::abs(std::int64_t(to.x()) - from.x()) >= std::abs(std::int64_t(to.y()) - from.y());
    for (int i = -(width - 1) / 2; i <= width / 2; ++i) {
        const QPoint shift = flat ? QPoint(0, i) : QPoint(i, 0);
        K.DrawLine(from.x() + shift.x(), from.y() + shift.y(), to.x() + shift.x(), to.y() + shift.y(), colour);
    }
}

int FrameDrawing::RayColor(const RayPoint& p) const
{
    return (p.Position.X < 0 || P().PassBy) ? ColorYellow : ColorBrown;
}

void FrameDrawing::Ray(QPoint from, QPoint to, int colour) const
{
    const int width = view.projector ? std::max(2, W(2)) : W(1);
    if (view.blackWhite)
        K.SetLineStyle(colour == ColorBrown ? LineStyle::Dash : LineStyle::Dot);
    if (width == 1 || !view.blackWhite) {
        K.SetLineWidth(width);
        K.DrawLine(from.x(), from.y(), to.x(), to.y(), colour);
    } else {
        DrawWideLine(K, from, to, colour, width);
    }
    K.SetLineStyle(LineStyle::Solid);
    K.SetLineWidth(1);
}

} // namespace lumorra
