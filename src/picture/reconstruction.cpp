// The backward run's rays, from the camera back to the points.

#include "picture/reconstruction.h"

#include "picture/contour.h"
#include "picture/pictureaxes.h"

#include <vector>

namespace lumorra {

namespace {

// Each ray of the row as far as it is traced back; notes in drawn the first
// and last point of the row it has reached.
void TraceRow(const FrameDrawing& f, int row, DrawnFrame& drawn)
{
    const int rays = f.P().RayCount;
    int& firstReached = drawn.firstReached[row];
    int& lastReached = drawn.lastReached[row];
    firstReached = rays;
    lastReached = 1;
    const std::vector<double> thinning = f.RowThinning(row);
    for (int k = 1; k <= rays; ++k) {
        const RayPoint& q = f.Point(row, k);
        const int c = f.RayColor(q);
        if (f.t > q.EmitTime) {
            // Light still on its way back: the traced part and a dot at its head.
            const double dt = f.t - q.EmitTime;
            const int qx = f.ScreenX(q.Position.X + dt * q.Direction.X);
            const int qy = f.ScreenY(q.Position.Z + dt * q.Direction.Z);
            f.FanRay(row, k, f.camera, QPoint(qx, qy), thinning[std::size_t(k - 1)]);
            f.K.SetFill(255, c, c);
            f.K.DrawEllipse(qx, qy, f.W(2), f.W(2));
        } else {
            if (firstReached == rays)
                firstReached = k;
            lastReached = k;
            f.FanRay(row, k, f.camera, f.Screen(q), thinning[std::size_t(k - 1)]);
        }
    }
}

// The outline through the points reached so far; not split at the camera
// plane. Once the front row is reached at its first point, the block's
// front edges run from the moving object's front corners to the ends of the
// front row.
void DrawGrowingOutline(const FrameDrawing& f, const DrawnFrame& drawn)
{
    const ParameterSet& p = f.P();
    f.K.SetLineWidth(f.OutlineWidth());
    for (int r = 1; r <= p.RowCount; ++r) {
        const RayPoint& first = f.Point(r, drawn.firstReached[r]);
        f.K.MoveTo(f.ScreenX(first.Position.X), f.ScreenY(first.Position.Z));
        for (int j = drawn.firstReached[r] + 1; j <= drawn.lastReached[r]; ++j) {
            const RayPoint& q = f.Point(r, j);
            if (f.Hidden(r, j - 1) && f.Hidden(r, j)) {
                f.HiddenOutline(f.Screen(f.Point(r, j - 1)), f.Screen(q));
                f.K.MoveTo(f.ScreenX(q.Position.X), f.ScreenY(q.Position.Z));
            } else {
                f.K.LineTo(f.ScreenX(q.Position.X), f.ScreenY(q.Position.Z), ColorLightRed);
            }
        }
        if (r == 2 && drawn.firstReached[1] == 1) {
            const int frontX = f.ScreenX(f.Front());
            DrawContourSegment(f, QPoint(frontX, f.ObjectTop()), f.Screen(f.Point(1, 1)), ColorLightRed);
            DrawContourSegment(f, QPoint(frontX, f.ObjectBottom()), f.Screen(f.Point(1, p.RayCount)), ColorLightRed);
        }
    }
}

} // namespace

bool DrawReconstruction(const FrameDrawing& f, DrawnFrame& drawn)
{
    const ParameterSet& p = f.P();
    for (int r = 1; r <= p.RowCount; ++r)
        TraceRow(f, r, drawn);
    DrawGrowingOutline(f, drawn);

    const bool finished = f.Finished();
    if (finished) {
        DrawOutline(f);
        DrawPictureAxes(f);
        DrawOutlineOverLabels(f);
    }
    return finished;
}

} // namespace lumorra
