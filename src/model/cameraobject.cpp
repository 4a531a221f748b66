// The object in three dimensions and the light traced back to it.

#include "model/cameraobject.h"

#include "kernel/error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumorra {

CameraObject CameraObjectOf(const ParameterSet& p, const SceneGeometry& scene, bool relativistic, bool atRest)
{
    CameraObject o;
    o.velocity = atRest ? 0 : p.Velocity;
    o.gamma = (atRest || !relativistic) ? 1 : 1 / std::sqrt(scene.OneMinusVSquared);
    o.front = scene.PhotoPosition;
    o.back = p.RowCount == 2 ? -BlockDepth : 0;
    o.halfHeight = p.Height / 2;
    o.zLow = scene.CentreZ - p.ObjectLength / 2;
    o.zHigh = scene.CentreZ + p.ObjectLength / 2;
    return o;
}

CameraHit TraceBack(const CameraObject& o, Vec3 d, double tc)
{
    return TraceRay(o, d, tc);
}

bool Blocked(const CameraObject& o, Vec3 d, double s, double tc)
{
    // Light that only touches the surface (along an edge, or a plate with no
    // inside) is not blocked; a relative slack stands for rounding.
    const CameraSlab in = CameraWithin(o, d, tc);
    const double slack = 1e-9 * s;
    return in.exit - in.enter > slack && in.enter < s - slack && in.exit > slack;
}

bool CameraInside(const CameraObject& o, double tc)
{
    const double x = CameraRestOrigin(o, tc).x;
    return !o.Plate() && x > o.back && x < 0 && o.zLow < 0 && o.zHigh > 0 && o.halfHeight > 0;
}

double DopplerOf(const CameraObject& o, Vec3 d)
{
    return 1 / (o.gamma * (1 + o.velocity * d.x));
}

Emission EmissionOf(const CameraObject& o, Vec3 rest, double tc)
{
    // Where the point is at tc; the light it sent tau before reaches the
    // camera at tc when (x + v tau)^2 + rho^2 = tau^2, tau < 0.
    const double b = o.velocity;
    const double x = o.front + b * tc + rest.x / o.gamma;
    const double rho2 = rest.y * rest.y + rest.z * rest.z;
    const double oneMinusB2 = 1 - b * b;
    const double root = std::sqrt(x * x + oneMinusB2 * rho2);
    if (!(x * x + rho2 > 0))
        throw Error("a point of the object emits its light exactly at the camera");
    // The second form keeps its digits where the first would cancel.
    const double tau = x * b <= 0 ? (x * b - root) / oneMinusB2 : -(x * x + rho2) / (x * b + root);
    return {tc + tau, {x + b * tau, rest.y, rest.z}};
}

std::vector<Vec3> CornersOf(const CameraObject& o)
{
    std::vector<Vec3> corners;
    for (const double x : {0.0, o.back}) {
        for (const double y : {-o.halfHeight, o.halfHeight})
            for (const double z : {o.zLow, o.zHigh})
                corners.push_back({x, y, z});
        if (o.Plate())
            break;
    }
    return corners;
}

std::vector<std::pair<int, int>> EdgesOf(const CameraObject& o)
{
    // Each face's ring: corners differing in z, then in y; a box joins its front and back.
    std::vector<std::pair<int, int>> edges;
    const int faces = o.Plate() ? 1 : 2;
    for (int f = 0; f < faces; ++f) {
        const int c = 4 * f;
        edges.insert(edges.end(), {{c, c + 1}, {c + 2, c + 3}, {c, c + 2}, {c + 1, c + 3}});
    }
    if (faces == 2)
        for (int k = 0; k < 4; ++k)
            edges.push_back({k, k + 4});
    return edges;
}

} // namespace lumorra
