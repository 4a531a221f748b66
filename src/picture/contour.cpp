// The outline of the picture through the emission points, split at the
// camera plane.

#include "picture/contour.h"

#include "kernel/numeric.h"

#include <cmath>
#include <cstdint>

namespace lumorra {

QPoint DrawContourSegment(Kernel& K, QPoint from, QPoint to, int colour, bool passBy, int cameraX)
{
    const int far = passBy ? colour : ColorRed;
    const int x0 = from.x(), y0 = from.y(), x = to.x(), y = to.y();
    // The side of each end is judged by its world x, taken back from its screen column.
    const double a = K.ScreenToWorldX(x0);
    const double b = K.ScreenToWorldX(x);
    if (a < 0 && b < 0) {
        K.DrawLine(x0, y0, x, y, colour);
    } else if (a > 0 && b > 0) {
        K.DrawLine(x0, y0, x, y, far);
    } else if (x == x0) {
        // Both ends on the camera column: no crossing point to split at.
        K.DrawLine(x0, y0, x, y, colour);
    } else {
        // Differences in 64 bits: far points are clamped to 2147483647 by the map.
        const double dy = double(std::int64_t(y) - y0);
        const double dx = double(std::int64_t(x) - x0);
        const double dc = double(std::int64_t(cameraX) - x0);
        // Rounded to nearest, a half to the even neighbour (the default rounding mode).
        const double ycReal = y0 + std::nearbyint(dy / dx * dc);
        const int yc = SaturatedInt(ycReal);
        if (a < 0) {
            K.DrawLine(x0, y0, cameraX, yc, colour);
            K.DrawLine(cameraX, yc, x, y, far);
        } else {
            K.DrawLine(x0, y0, cameraX, yc, far);
            K.DrawLine(cameraX, yc, x, y, colour);
        }
    }
    return to;
}

QPoint DrawContourSegment(const FrameDrawing& f, QPoint from, QPoint to, int colour)
{
    return DrawContourSegment(f.K, from, to, colour, f.P().PassBy, f.camera.x());
}

void DrawRowContour(const FrameDrawing& f, int row)
{
    QPoint start = f.Screen(f.Point(row, 1));
    for (int k = 2; k <= f.P().RayCount; ++k) {
        const QPoint end = f.Screen(f.Point(row, k));
        if (f.Hidden(row, k - 1) && f.Hidden(row, k))
            f.HiddenOutline(start, end);
        else
            DrawContourSegment(f, start, end, ColorLightRed);
        start = end;
    }
}

void DrawBlockJoins(const FrameDrawing& f)
{
    for (int k : {1, f.P().RayCount}) {
        const QPoint front = f.Screen(f.Point(1, k)), back = f.Screen(f.Point(2, k));
        if (f.Hidden(1, k) && f.Hidden(2, k))
            f.HiddenOutline(front, back);
        else
            DrawContourSegment(f, front, back, ColorLightRed);
    }
}

void DrawOutline(const FrameDrawing& f)
{
    f.K.SetLineWidth(f.OutlineWidth());
    for (int r = 1; r <= f.P().RowCount; ++r)
        DrawRowContour(f, r);
    if (f.P().RowCount == 2)
        DrawBlockJoins(f);
    f.K.SetLineWidth(f.W(1));
}

void DrawOutlineOverLabels(const FrameDrawing& f)
{
    if (f.view.blackWhite || f.view.projector)
        DrawOutline(f);
}

} // namespace lumorra
