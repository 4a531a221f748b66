// Forward run: every point sends its light at its emission time and a dot
// travels along the ray to the camera, up to the moment of the photo.

#include "simulation/simulation.h"

namespace lumorra {

bool Simulation::GenerationFrame()
{
    const double t = simTime_;
    bool finished = false;
    for (int r = 1; r <= RowCount; ++r) {
        for (int k = 1; k <= RayCount; ++k) {
            const RayPoint& p = PointTable[r][k];
            if (t > p.EmitTime) {
                const double dt = t - p.EmitTime;
                K.DrawEllipse(ScreenX(p.Position.X + dt * p.Direction.X), ScreenY(p.Position.Z + dt * p.Direction.Z),
                              2, 2);
            }
        }
        if (!Simultaneous && t == 0) {
            // The photo: every ray complete, the outline, camera and axes.
            finished = true;
            for (int k = 1; k <= RayCount; ++k) {
                const RayPoint& p = PointTable[r][k];
                const double dt = t - p.EmitTime;
                K.DrawLine(ScreenX(p.Position.X), ScreenY(p.Position.Z), ScreenX(p.Position.X + dt * p.Direction.X),
                           ScreenY(p.Position.Z + dt * p.Direction.Z), RayColor(p));
            }
            K.SetLineWidth(3);
            DrawRowContour(r);
            if (RowCount == 2)
                DrawBlockJoins();
            DrawCamera();
            K.SetLineWidth(1);
            DrawPictureAxes();
        }
    }

    return finished;
}

} // namespace lumorra
