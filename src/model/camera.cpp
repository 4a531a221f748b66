// The camera of the camera picture: its aim and its field of view.

#include "model/camera.h"

#include "kernel/error.h"
#include "model/cameraobject.h"

#include <algorithm>
#include <cmath>

namespace lumorra {

Vec3 PinholeCamera::Direction(double tx, double ty) const
{
    const Vec3 d = forward + right * tx + up * ty;
    return d * (1 / Norm(d));
}

std::optional<std::pair<double, double>> PinholeCamera::Project(Vec3 p) const
{
    const double depth = Dot(p, forward);
    if (!(depth > 0))
        return std::nullopt;
    return std::pair{Dot(p, right) / depth, Dot(p, up) / depth};
}

namespace {

// Steps along each edge whose emission points widen the field of view.
constexpr int EdgeSteps = 16;
// No wider than 75 degrees either side: a rectilinear picture stretches
// beyond all measure towards 90.
const double WidestTangent = std::tan(75 * M_PI / 180);

// Aimed at the emission point of the middle of the object for light that
// reaches the camera at the photograph. Up is the height; right is up x
// forward, so that a pass flight, seen across the flight (forward +z), moves
// towards the picture's right as it moves towards +x on the plan.
void Aim(PinholeCamera& c, const CameraObject& o)
{
    Vec3 f{0, 0, 1};
    try {
        const Vec3 e = EmissionOf(o, {o.back / 2, 0, (o.zLow + o.zHigh) / 2}, 0).point;
        if (Norm(Vec3{e.x, 0, e.z}) > 0)
            f = Vec3{e.x, 0, e.z} * (1 / Norm(Vec3{e.x, 0, e.z}));
    } catch (const Error&) {
        // The middle sends its light from the camera itself: look across.
    }
    c.forward = f;
    c.up = {0, 1, 0};
    c.right = Cross(c.up, f);
}

// Widens the field of view of c to hold the emission points of o's edges at the photograph.
void Widen(PinholeCamera& c, const CameraObject& o, double& wide, double& high)
{
    const std::vector<Vec3> corners = CornersOf(o);
    for (const auto& [a, b] : EdgesOf(o))
        for (int k = 0; k <= EdgeSteps; ++k) {
            const Vec3 rest = corners[a] + (corners[b] - corners[a]) * (double(k) / EdgeSteps);
            std::optional<std::pair<double, double>> t;
            try {
                t = c.Project(EmissionOf(o, rest, 0).point);
            } catch (const Error&) {
            }
            wide = std::max(wide, t ? std::fabs(t->first) : WidestTangent);
            high = std::max(high, t ? std::fabs(t->second) : WidestTangent);
        }
}

} // namespace

PinholeCamera CameraOf(const PreparedRun& run, bool atRest)
{
    const ParameterSet& p = run.Parameters();
    const CameraObject own = CameraObjectOf(p, run.Scene(), p.Relativistic);
    const CameraObject rest = CameraObjectOf(p, run.Scene(), p.Relativistic, true);
    PinholeCamera moving, still;
    Aim(moving, own);
    Aim(still, rest);
    double wide = 0, high = 0;
    Widen(moving, own, wide, high);
    Widen(moving, CameraObjectOf(p, run.Scene(), !p.Relativistic), wide, high);
    Widen(still, rest, wide, high);
    // A tenth more on every side, and never narrower than a degree.
    const double least = std::tan(M_PI / 180);
    PinholeCamera c = atRest ? still : moving;
    c.halfWidth = std::clamp(1.1 * wide, least, WidestTangent);
    c.halfHeight = std::clamp(1.1 * high, least, WidestTangent);
    return c;
}

} // namespace lumorra
