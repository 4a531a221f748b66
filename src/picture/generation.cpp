// Forward run: every point sends its light at its emission time and a dot
// travels along the ray to the camera, up to the moment of the photo.

#include "picture/framedrawing.h"

namespace lumorra {

bool FrameDrawing::Generation()
{
    const ParameterSet& p = P();
    bool finished = false;
    for (int r = 1; r <= p.RowCount; ++r) {
        for (int k = 1; k <= p.RayCount; ++k) {
            const RayPoint& q = Point(r, k);
            if (t > q.EmitTime) {
                const double dt = t - q.EmitTime;
                K.DrawEllipse(ScreenX(q.Position.X + dt * q.Direction.X), ScreenY(q.Position.Z + dt * q.Direction.Z),
                              W(2), W(2));
            }
        }
        if (!p.Simultaneous && t == 0) {
            // The photo: every ray complete, the outline, camera and axes.
            finished = true;
            for (int k = 1; k <= p.RayCount; ++k) {
                const RayPoint& q = Point(r, k);
                const double dt = t - q.EmitTime;
                Ray(Screen(q), QPoint(ScreenX(q.Position.X + dt * q.Direction.X), ScreenY(q.Position.Z + dt * q.Direction.Z)),
                    RayColor(q));
            }
            K.SetLineWidth(OutlineWidth());
            RowContour(r);
            if (p.RowCount == 2)
                BlockJoins();
            DrawCamera(K, camera, p.PassBy, view.scale);
            K.SetLineWidth(W(1));
            PictureAxes();
        }
    }
    if (finished)
        OutlineOverLabels();
    return finished;
}

} // namespace lumorra
