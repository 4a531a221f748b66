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

namespace {

// The s range of the ray o + s v inside [lo, hi] along one axis, and the
// face it enters through; a ray along the slab keeps everything or nothing.
struct Slab {
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    CameraFace face = CameraFace::None;
};

Slab Cut(double o, double v, double lo, double hi, CameraFace lowFace, CameraFace highFace)
{
    Slab s;
    if (v == 0) {
        // A plate seen exactly edge-on shows nothing.
        if (!(o > lo && o < hi))
            s.exit = -s.exit;
        return s;
    }
    const double a = (lo - o) / v, b = (hi - o) / v;
    s.enter = std::min(a, b);
    s.exit = std::max(a, b);
    s.face = v > 0 ? lowFace : highFace;
    return s;
}

// The camera event at tc in the object's frame, and the backward ray's direction there.
Vec3 RestOrigin(const CameraObject& o, double tc) { return {o.gamma * (-o.velocity * tc - o.front), 0, 0}; }
Vec3 RestDirection(const CameraObject& o, Vec3 d) { return {o.gamma * (d.x + o.velocity), d.y, d.z}; }

} // namespace

namespace {

// The stretch of the backward ray along d from the camera at tc that lies
// within the object (entry, exit and the face of entry), in the object's frame.
Slab Within(const CameraObject& o, Vec3 d, double tc)
{
    const Vec3 origin = RestOrigin(o, tc), v = RestDirection(o, d);
    const Slab slabs[] = {Cut(origin.x, v.x, o.back, 0, CameraFace::Back, CameraFace::Front),
                          Cut(origin.y, v.y, -o.halfHeight, o.halfHeight, CameraFace::Bottom, CameraFace::Top),
                          Cut(origin.z, v.z, o.zLow, o.zHigh, CameraFace::Near, CameraFace::Far)};
    Slab in;
    for (const Slab& s : slabs) {
        if (s.enter > in.enter) {
            in.enter = s.enter;
            in.face = s.face;
        }
        in.exit = std::min(in.exit, s.exit);
    }
    return in;
}

} // namespace

CameraHit TraceBack(const CameraObject& o, Vec3 d, double tc)
{
    const Slab in = Within(o, d, tc);
    // Nothing met, or met behind the camera: with the camera inside, the
    // entry lies behind it.
    if (!(in.enter <= in.exit) || !(in.enter > 0) || in.face == CameraFace::None)
        return {};
    return {in.face, RestOrigin(o, tc) + RestDirection(o, d) * in.enter, in.enter};
}

bool Blocked(const CameraObject& o, Vec3 d, double s, double tc)
{
    // Light that only touches the surface (along an edge, or a plate with no
    // inside) is not blocked; a relative slack stands for rounding.
    const Slab in = Within(o, d, tc);
    const double slack = 1e-9 * s;
    return in.exit - in.enter > slack && in.enter < s - slack && in.exit > slack;
}

bool CameraInside(const CameraObject& o, double tc)
{
    const double x = RestOrigin(o, tc).x;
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
