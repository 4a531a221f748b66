#pragma once
// The object as the camera sees it in three dimensions: a box (a block) or a
// thin plate (a stick) moving along +x, and the light that reaches the
// camera from it. The object's own frame has its front at x' = 0, its back
// at x' = -20 (a block; a plate has none), its height from -H/2 to H/2 and
// its length across from CentreZ - L/2 to CentreZ + L/2, as the plan view's.
//
// Light is traced backwards from the camera (the origin) at camera time tc
// along a unit direction d into the scene: the event (tc - s, s d). In the
// object's frame (Lorentz, or Galilean with gamma 1) that event is
// x' = gamma (-v tc - X) + s gamma (d.x + v), y' = s d.y, z' = s d.z, with X
// the front's x at the photograph: a straight ray against a box at rest, one
// slab test per direction.

#include "model/parameterset.h"
#include "model/scene.h"
#include "model/vec3.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace lumorra {

enum class CameraFace { None, Front, Back, Near, Far, Top, Bottom };

struct CameraObject {
    double velocity = 0;   // along +x, fraction of c
    double gamma = 1;      // 1 classically (and at rest)
    double front = 0;      // x of the front at the photograph, camera frame
    double back = -BlockDepth;   // rest x of the back; 0 for a plate
    double halfHeight = 10;
    double zLow = 0, zHigh = 0;  // across; zLow is the side nearer a pass flight's camera

    bool Plate() const { return back == 0; }
    bool operator==(const CameraObject&) const = default;
};

// The object of p (whose scene is scene) by a calculation, relativistic or
// classical, or at rest (velocity 0, uncontracted) where it stands at the photograph.
CameraObject CameraObjectOf(const ParameterSet& p, const SceneGeometry& scene, bool relativistic, bool atRest = false);

struct CameraHit {
    CameraFace face = CameraFace::None;
    Vec3 rest;        // the point met, in the object's frame
    double s = 0;     // light's path from it to the camera: emitted at tc - s, at s d
};

// The first point of the object that light arriving at the camera at tc
// from direction d (unit, pointing into the scene) left; face None when the
// light comes from elsewhere, and when the camera is inside the object.
CameraHit TraceBack(const CameraObject& o, Vec3 d, double tc);
// Whether the object itself blocks light that arrives at the camera at tc
// from direction d after travelling s from a point of the object: the light
// passes through its inside on the way.
bool Blocked(const CameraObject& o, Vec3 d, double s, double tc);
// Whether the camera lies inside the object (a box) at camera time tc.
bool CameraInside(const CameraObject& o, double tc);
// Observed over emitted frequency of light arriving from direction d:
// 1 / (gamma (1 - v cos theta)) with cos theta = -d.x, the light travelling along -d.
double DopplerOf(const CameraObject& o, Vec3 d);

// Light from a point of the object (rest coordinates) that reaches the camera at tc.
struct Emission {
    double time = 0;
    Vec3 point;       // camera frame
};
// Raises Error when the point's light is emitted at the camera itself.
Emission EmissionOf(const CameraObject& o, Vec3 rest, double tc);

// The corners in rest coordinates: the front's four (x' = 0), then for a
// box the back's four, each as (low, low), (low, high), (high, low), (high,
// high) in (y', z').
std::vector<Vec3> CornersOf(const CameraObject& o);
// The edges, as pairs of indices into CornersOf.
std::vector<std::pair<int, int>> EdgesOf(const CameraObject& o);

// The trace itself, inline: the camera picture runs it for every pixel, and
// TraceBack, Blocked and CameraInside run the very same arithmetic.

// The s range of the ray o + s v inside [lo, hi] along one axis, and the
// face it enters through; a ray along the slab keeps everything or nothing.
struct CameraSlab {
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    CameraFace face = CameraFace::None;
};

inline CameraSlab CameraCut(double o, double v, double lo, double hi, CameraFace lowFace, CameraFace highFace)
{
    CameraSlab s;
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
inline Vec3 CameraRestOrigin(const CameraObject& o, double tc) { return {o.gamma * (-o.velocity * tc - o.front), 0, 0}; }
inline Vec3 CameraRestDirection(const CameraObject& o, Vec3 d) { return {o.gamma * (d.x + o.velocity), d.y, d.z}; }

// The stretch of the backward ray along d from the camera at tc that lies
// within the object (entry, exit and the face of entry), in the object's frame.
inline CameraSlab CameraWithin(const CameraObject& o, Vec3 d, double tc)
{
    const Vec3 origin = CameraRestOrigin(o, tc), v = CameraRestDirection(o, d);
    const CameraSlab slabs[] = {CameraCut(origin.x, v.x, o.back, 0, CameraFace::Back, CameraFace::Front),
                                CameraCut(origin.y, v.y, -o.halfHeight, o.halfHeight, CameraFace::Bottom, CameraFace::Top),
                                CameraCut(origin.z, v.z, o.zLow, o.zHigh, CameraFace::Near, CameraFace::Far)};
    CameraSlab in;
    for (const CameraSlab& s : slabs) {
        if (s.enter > in.enter) {
            in.enter = s.enter;
            in.face = s.face;
        }
        in.exit = std::min(in.exit, s.exit);
    }
    return in;
}

// TraceBack (cameraobject.h), for the compiler to inline.
inline CameraHit TraceRay(const CameraObject& o, Vec3 d, double tc)
{
    const CameraSlab in = CameraWithin(o, d, tc);
    // Nothing met, or met behind the camera: with the camera inside, the
    // entry lies behind it.
    if (!(in.enter <= in.exit) || !(in.enter > 0) || in.face == CameraFace::None)
        return {};
    return {in.face, CameraRestOrigin(o, tc) + CameraRestDirection(o, d) * in.enter, in.enter};
}

} // namespace lumorra
