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
    const WorldWindow& w = ShownWindow();
    K.DrawXAxis(QString(), ColorDarkGray, ColorDarkGray, 0, 0, w.Left, w.Right, w.XStep, 2.0);
    K.DrawYAxis(QString(), ColorDarkGray, ColorDarkGray, 0, 0, w.Bottom, w.Top, ObjectLength / 8, 1.0);
}

void Simulation::DrawComparison()
{
    // Light cyan stands apart from both outline colours, and on a black and
    // white surface it turns white where they turn black; dashed, it is told
    // apart from them in either. Drawn as one line per row, so the dashes run
    // on across its many short pieces, three pixels thick like the outline.
    const int colour = ColorLightCyan;
    const int style = 2;   // dashed
    K.SetLineStyle(style);
    K.SetLineWidth(1);
    auto screen = [this](const RayPoint& p) { return QPoint(ScreenX(p.Position.X), ScreenY(p.Position.Z)); };
    for (const QPoint offset : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        for (int r = 1; r <= RowCount; ++r) {
            std::vector<QPoint> line;
            for (int k = 1; k <= RayCount; ++k)
                line.push_back(screen(OtherPointTable[r][k]) + offset);
            K.DrawPolyline(line, colour);
        }
        if (RowCount == 2)
            for (int k : {1, RayCount})
                K.DrawLine(screen(OtherPointTable[1][k]).x() + offset.x(), screen(OtherPointTable[1][k]).y() + offset.y(),
                           screen(OtherPointTable[2][k]).x() + offset.x(), screen(OtherPointTable[2][k]).y() + offset.y(),
                           colour);
    }
    K.SetLineStyle(1);

    // Its name, right-aligned below the header lines, in its own colour.
    const bool english = K.Language != 1;
    const QString name = Relativistic ? (english ? QStringLiteral(" classical ") : QStringLiteral(" klassisch "))
                                      : (english ? QStringLiteral(" relativistic ") : QStringLiteral(" relativistisch "));
    K.SetTextAlign(2, 0);
    K.TextAt(K.ScreenWidth(), 4 * K.CharHeight, name, colour);
}

} // namespace lumorra
