// Backward run: the rays are traced from the camera back to the points that
// sent them, and the picture's outline grows as the points are reached.

#include "simulation/simulation.h"

namespace lumorra {

bool Simulation::ReconstructionFrame()
{
    const double t = simTime_;
    for (int r = 1; r <= RowCount; ++r) {
        FirstReached[r] = RayCount;
        LastReached[r] = 1;
    }

    for (int r = 1; r <= RowCount; ++r) {
        for (int k = 1; k <= RayCount; ++k) {
            const RayPoint& p = PointTable[r][k];
            const int c = RayColor(p);
            if (t > p.EmitTime) {
                // Light still on its way back: the traced part and a dot at its head.
                const double dt = t - p.EmitTime;
                const int qx = ScreenX(p.Position.X + dt * p.Direction.X);
                const int qy = ScreenY(p.Position.Z + dt * p.Direction.Z);
                K.DrawLine(CameraScreenX, CameraScreenY, qx, qy, c);
                K.SetFill(255, c, c);
                K.DrawEllipse(qx, qy, 2, 2);
            } else {
                if (FirstReached[r] == RayCount)
                    FirstReached[r] = k;
                LastReached[r] = k;
                K.DrawLine(CameraScreenX, CameraScreenY, ScreenX(p.Position.X), ScreenY(p.Position.Z), c);
            }
        }
    }

    // The outline through the points reached so far; not split at the camera plane.
    K.SetLineWidth(3);
    for (int r = 1; r <= RowCount; ++r) {
        const RayPoint& first = PointTable[r][FirstReached[r]];
        K.MoveTo(ScreenX(first.Position.X), ScreenY(first.Position.Z));
        for (int j = FirstReached[r] + 1; j <= LastReached[r]; ++j) {
            const RayPoint& p = PointTable[r][j];
            K.LineTo(ScreenX(p.Position.X), ScreenY(p.Position.Z), ColorLightRed);
        }
        if (r == 2 && FirstReached[1] == 1) {
            // From the moving object's front corners to the ends of the front row.
            const int frontX = ScreenX((t + PhotoTime) * Velocity);
            const RayPoint& upper = PointTable[1][1];
            const RayPoint& lower = PointTable[1][RayCount];
            SegmentStartX = frontX;
            SegmentStartY = ScreenY(CentreZ + ObjectLength / 2);
            DrawContourSegment(ScreenX(upper.Position.X), ScreenY(upper.Position.Z), ColorLightRed);
            SegmentStartX = frontX;
            SegmentStartY = ScreenY(CentreZ - ObjectLength / 2);
            DrawContourSegment(ScreenX(lower.Position.X), ScreenY(lower.Position.Z), ColorLightRed);
        }
    }

    // The end: the first point of the last row has been traced back, exactly.
    const bool finished = t == PointTable[RowCount][1].EmitTime;
    if (finished) {
        K.SetLineWidth(3);
        for (int r = 1; r <= RowCount; ++r)
            DrawRowContour(r);
        if (RowCount == 2)
            DrawBlockJoins();
        K.SetLineWidth(1);
        DrawPictureAxes();
    }

    return finished;
}

} // namespace lumorra
