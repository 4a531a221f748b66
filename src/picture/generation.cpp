// The forward run's light, from the points to the camera.

#include "picture/generation.h"

#include "picture/contour.h"
#include "picture/drawpieces.h"
#include "picture/pictureaxes.h"

#include <vector>

namespace lumorra {

namespace {

// Where the light the point q sent has got to at the frame's time.
QPoint LightHead(const FrameDrawing& f, const RayPoint& q)
{
    const double dt = f.t - q.EmitTime;
    return QPoint(f.ScreenX(q.Position.X + dt * q.Direction.X), f.ScreenY(q.Position.Z + dt * q.Direction.Z));
}

// A dot at the head of each ray of the row that has been sent.
void DrawLightOnItsWay(const FrameDrawing& f, int row)
{
    for (int k = 1; k <= f.P().RayCount; ++k) {
        const RayPoint& q = f.Point(row, k);
        if (f.t > q.EmitTime) {
            const QPoint head = LightHead(f, q);
            f.K.DrawEllipse(head.x(), head.y(), f.W(2), f.W(2));
        }
    }
}

// The photo of one row: its rays complete, its outline, the camera and the axes.
void DrawRowPhoto(const FrameDrawing& f, int row)
{
    const ParameterSet& p = f.P();
    const std::vector<double> thinning = f.RowThinning(row);
    for (int k = 1; k <= p.RayCount; ++k) {
        const RayPoint& q = f.Point(row, k);
        f.FanRay(row, k, f.Screen(q), LightHead(f, q), thinning[std::size_t(k - 1)]);
    }
    f.K.SetLineWidth(f.OutlineWidth());
    DrawRowContour(f, row);
    if (p.RowCount == 2)
        DrawBlockJoins(f);
    DrawCamera(f.K, f.camera, p.PassBy, f.view.scale);
    f.K.SetLineWidth(f.W(1));
    DrawPictureAxes(f);
}

// While the run builds up: the axes, and a cross in its ray's colour on each
// point whose light has left.
void DrawBuildUp(const FrameDrawing& f)
{
    f.K.SetLineWidth(f.W(1));
    DrawPictureAxes(f);
    const int arm = f.W(3);
    for (int r = 1; r <= f.P().RowCount; ++r)
        for (int k = 1; k <= f.P().RayCount; ++k) {
            const RayPoint& q = f.Point(r, k);
            if (f.t < q.EmitTime)
                continue;
            const QPoint at = f.Screen(q);
            const int colour = f.RayColor(q);
            f.K.DrawLine(at.x() - arm, at.y() - arm, at.x() + arm, at.y() + arm, colour);
            f.K.DrawLine(at.x() - arm, at.y() + arm, at.x() + arm, at.y() - arm, colour);
        }
    f.K.SetLineWidth(1);
}

} // namespace

bool DrawGeneration(const FrameDrawing& f)
{
    const ParameterSet& p = f.P();
    const bool finished = f.Finished();
    if (f.view.buildUp && !finished)
        DrawBuildUp(f);
    for (int r = 1; r <= p.RowCount; ++r) {
        DrawLightOnItsWay(f, r);
        if (finished)
            DrawRowPhoto(f, r);
    }
    if (finished)
        DrawOutlineOverLabels(f);
    return finished;
}

} // namespace lumorra
