// The outline of the picture through the emission points, split at the
// camera plane, and the axes of the finished picture.

#include "simulation/simulation.h"

#include "kernel/numeric.h"

#include <cmath>
#include <cstdint>

namespace lumorra {

void Simulation::DrawContourSegment(int x, int y, int colour)
{
    const int far = PassBy ? colour : ColorRed;
    // The side of each end is judged by its world x, taken back from its screen column.
    const double a = K.ScreenToWorldX(SegmentStartX);
    const double b = K.ScreenToWorldX(x);
    if (a < 0 && b < 0) {
        K.DrawLine(SegmentStartX, SegmentStartY, x, y, colour);
    } else if (a > 0 && b > 0) {
        K.DrawLine(SegmentStartX, SegmentStartY, x, y, far);
    } else if (x == SegmentStartX) {
        // Both ends on the camera column: no crossing point to split at.
        K.DrawLine(SegmentStartX, SegmentStartY, x, y, colour);
    } else {
        // Differences in 64 bits: far points are clamped to 2147483647 by the map.
        const double dy = double(std::int64_t(y) - SegmentStartY);
        const double dx = double(std::int64_t(x) - SegmentStartX);
        const double dc = double(std::int64_t(CameraScreenX) - SegmentStartX);
        // Rounded to nearest, a half to the even neighbour (the default rounding mode).
        const double ycReal = SegmentStartY + std::nearbyint(dy / dx * dc);
        const int yc = SaturatedInt(ycReal);
        if (a < 0) {
            K.DrawLine(SegmentStartX, SegmentStartY, CameraScreenX, yc, colour);
            K.DrawLine(CameraScreenX, yc, x, y, far);
        } else {
            K.DrawLine(SegmentStartX, SegmentStartY, CameraScreenX, yc, far);
            K.DrawLine(CameraScreenX, yc, x, y, colour);
        }
    }
    SegmentStartX = x;
    SegmentStartY = y;
}

void Simulation::DrawRowContour(int row)
{
    const RayPoint& first = PointTable[row][1];
    SegmentStartX = ScreenX(first.Position.X);
    SegmentStartY = ScreenY(first.Position.Z);
    for (int k = 2; k <= RayCount; ++k) {
        const RayPoint& p = PointTable[row][k];
        DrawContourSegment(ScreenX(p.Position.X), ScreenY(p.Position.Z), ColorLightRed);
    }
}

void Simulation::DrawBlockJoins()
{
    for (int k : {1, RayCount}) {
        const RayPoint& front = PointTable[1][k];
        const RayPoint& rear = PointTable[2][k];
        SegmentStartX = ScreenX(front.Position.X);
        SegmentStartY = ScreenY(front.Position.Z);
        DrawContourSegment(ScreenX(rear.Position.X), ScreenY(rear.Position.Z), ColorLightRed);
    }
}

void Simulation::DrawPictureAxes()
{
    K.DrawXAxis(QString(), ColorDarkGray, ColorDarkGray, 0, 0, -200, 40, 25, 2.0);
    K.DrawYAxis(QString(), ColorDarkGray, ColorDarkGray, 0, 0, SceneBottom, SceneTop, ObjectLength / 8, 1.0);
}

} // namespace lumorra
