// Backward run: the rays are traced from the camera back to the points that
// sent them, and the picture's outline grows as the points are reached.

#include "picture/framedrawing.h"

namespace lumorra {

bool FrameDrawing::Reconstruction(DrawnFrame& drawn)
{
    const ParameterSet& p = P();
    const SceneGeometry& s = S();
    auto& firstReached = drawn.firstReached;
    auto& lastReached = drawn.lastReached;
    for (int r = 1; r <= p.RowCount; ++r) {
        firstReached[r] = p.RayCount;
        lastReached[r] = 1;
    }

    for (int r = 1; r <= p.RowCount; ++r) {
        for (int k = 1; k <= p.RayCount; ++k) {
            const RayPoint& q = Point(r, k);
            const int c = RayColor(q);
            if (t > q.EmitTime) {
                // Light still on its way back: the traced part and a dot at its head.
                const double dt = t - q.EmitTime;
                const int qx = ScreenX(q.Position.X + dt * q.Direction.X);
                const int qy = ScreenY(q.Position.Z + dt * q.Direction.Z);
                Ray(camera, QPoint(qx, qy), c);
                K.SetFill(255, c, c);
                K.DrawEllipse(qx, qy, W(2), W(2));
            } else {
                if (firstReached[r] == p.RayCount)
                    firstReached[r] = k;
                lastReached[r] = k;
                Ray(camera, Screen(q), c);
            }
        }
    }

    // The outline through the points reached so far; not split at the camera plane.
    K.SetLineWidth(OutlineWidth());
    for (int r = 1; r <= p.RowCount; ++r) {
        const RayPoint& first = Point(r, firstReached[r]);
        K.MoveTo(ScreenX(first.Position.X), ScreenY(first.Position.Z));
        for (int j = firstReached[r] + 1; j <= lastReached[r]; ++j) {
            const RayPoint& q = Point(r, j);
            K.LineTo(ScreenX(q.Position.X), ScreenY(q.Position.Z), ColorLightRed);
        }
        if (r == 2 && firstReached[1] == 1) {
            // From the moving object's front corners to the ends of the front row.
            const int frontX = ScreenX((t + s.PhotoTime) * p.Velocity);
            Segment(QPoint(frontX, ScreenY(s.CentreZ + p.ObjectLength / 2)), Screen(Point(1, 1)), ColorLightRed);
            Segment(QPoint(frontX, ScreenY(s.CentreZ - p.ObjectLength / 2)), Screen(Point(1, p.RayCount)),
                    ColorLightRed);
        }
    }

    // The end: the first point of the last row has been traced back, exactly.
    const bool finished = t == Point(p.RowCount, 1).EmitTime;
    if (finished) {
        K.SetLineWidth(OutlineWidth());
        for (int r = 1; r <= p.RowCount; ++r)
            RowContour(r);
        if (p.RowCount == 2)
            BlockJoins();
        K.SetLineWidth(W(1));
        PictureAxes();
        OutlineOverLabels();
    }
    return finished;
}

} // namespace lumorra
