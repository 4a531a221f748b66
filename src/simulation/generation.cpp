// Forward run: every point sends its light at its emission time and a dot
// travels along the ray to the camera, up to the moment of the photo.

#include "simulation/simulation.h"

namespace lumorra {

void Simulation::GenerationFrame()
{
    for (int r = 1; r <= RowCount; ++r) {
        for (int k = 1; k <= RayCount; ++k) {
            const RayPoint& p = PointTable[r][k];
            if (SimTime > p.EmitTime) {
                const double dt = SimTime - p.EmitTime;
                K.DrawEllipse(ScreenX(p.Position.X + dt * p.Direction.X), ScreenY(p.Position.Z + dt * p.Direction.Z),
                              2, 2);
            }
        }
        if (!Simultaneous && SimTime == 0) {
            // The photo: every ray complete, the outline, camera and axes.
            AnimationRunning = false;
            for (int k = 1; k <= RayCount; ++k) {
                const RayPoint& p = PointTable[r][k];
                const double dt = SimTime - p.EmitTime;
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

    SimTime = SimTime + TimeDirection * TimeStep;
    // The last step may overshoot; the photo's moment is shown exactly.
    if (SimTime > 0)
        SimTime = 0;
}

} // namespace lumorra
