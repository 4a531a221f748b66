// The point the camera sees in a direction, and a point given at rest.

#include "model/camerapoint.h"

#include <algorithm>
#include <cmath>

namespace lumorra {

namespace {

// The light travels along -d: cos theta = -d.x (as DopplerOf has it).
double AngleToFlight(Vec3 d)
{
    return std::acos(std::clamp(-d.x, -1.0, 1.0)) * 180 / M_PI;
}

CameraPoint Described(const CameraObject& o, CameraFace face, Vec3 rest, Emission emission, Vec3 d)
{
    return {face, rest, emission, d, DopplerOf(o, d), AngleToFlight(d)};
}

} // namespace

std::optional<CameraPoint> PointSeenFrom(const CameraObject& o, Vec3 d, double tc)
{
    const CameraHit hit = TraceBack(o, d, tc);
    if (hit.face == CameraFace::None)
        return std::nullopt;
    return Described(o, hit.face, hit.rest, {tc - hit.s, d * hit.s}, d);
}

CameraPoint PointAtRest(const CameraObject& o, Vec3 rest, double tc)
{
    const Emission e = EmissionOf(o, rest, tc);
    // EmissionOf refuses a point at the camera itself: the norm is not 0.
    const Vec3 d = e.point * (1 / Norm(e.point));
    return Described(o, CameraFace::None, rest, e, d);
}

Vec3 RestOfPlanPoint(const CameraObject& o, int row, double z)
{
    return {row == 2 ? o.back : 0.0, 0.0, z};
}

} // namespace lumorra
