// The camera and wide lines, for the plan view and the views beside it.

#include "picture/drawpieces.h"

#include "picture/look.h"

#include <cstdint>
#include <cstdlib>

namespace lumorra {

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

} // namespace lumorra
