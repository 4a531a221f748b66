// The object in the way of its own light: a slab test in the object's frame.

#include "model/visibility.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumorra {

bool PathCrossesBox(const RestBox& box, Point3 from, Point3 to)
{
    // The path is from + s (to - from), 0 <= s <= 1; each pair of faces keeps
    // an open interval of s, and the box's interior is where all three overlap.
    double lo = 0, hi = 1;
    const auto keep = [&](double a, double d, double lower, double upper) {
        if (d == 0) {
            if (!(a > lower && a < upper))
                hi = lo;
            return;
        }
        double s1 = (lower - a) / d, s2 = (upper - a) / d;
        if (s1 > s2)
            std::swap(s1, s2);
        lo = std::max(lo, s1);
        hi = std::min(hi, s2);
    };
    keep(from.x, to.x - from.x, box.low.x, box.high.x);
    keep(from.y, to.y - from.y, box.low.y, box.high.y);
    keep(from.z, to.z - from.z, box.low.z, box.high.z);
    return hi - lo > 1e-12;
}

RestBox ObjectBox(const ParameterSet& p, const SceneGeometry& scene)
{
    const double half = p.ObjectLength / 2;
    return {{-(p.RowCount - 1) * BlockDepth, -half, scene.CentreZ - half}, {0, half, scene.CentreZ + half}};
}

Point3 CameraInObjectFrame(const ParameterSet& p, const SceneGeometry& scene, double arrival)
{
    // An event (t, x) lies at x - beta t - X from the front face, X its place
    // at the photograph; the object's own frame stretches that by gamma.
    const double stretch = p.Relativistic ? 1 / std::sqrt(scene.OneMinusVSquared) : 1.0;
    return {-stretch * (scene.PhotoPosition + p.Velocity * arrival), 0, 0};
}

bool PointSeen(const ParameterSet& p, const SceneGeometry& scene, Point3 point, double arrival)
{
    if (p.RowCount < 2)
        return true;
    return !PathCrossesBox(ObjectBox(p, scene), point, CameraInObjectFrame(p, scene, arrival));
}

bool RaySeen(const ParameterSet& p, const SceneGeometry& scene, int row, int k)
{
    const RayPoint& ray = scene.PointTable[row][k];
    const double arrival = p.Simultaneous ? ray.EmitTime + ray.Position.Length : 0.0;
    return PointSeen(p, scene, {-(row - 1) * BlockDepth, 0, ray.Position.Z}, arrival);
}

} // namespace lumorra
