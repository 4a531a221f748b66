#pragma once
// What the camera can see of the object: whether the object itself stands in
// the way of the light from one of its points. Decided in the object's own
// frame, where the object is a box at rest and the light's path a straight
// segment from the point to where the camera is when the light arrives
// (Lorentz-transformed relativistically, Galilean classically, where the
// direction relative to the object is n - beta x). Draws nothing.

#include "model/parameterset.h"
#include "model/scene.h"

namespace lumorra {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// A box at rest, its faces across the axes: low.x <= x <= high.x, and so on.
struct RestBox {
    Point3 low, high;
};

// Whether the straight path from `from` to `to` passes through the box's open
// interior. A path that only touches a face, an edge or a corner, or runs
// along a face, passes. Each end may lie outside, on or inside the box; a
// path that starts on the surface and enters at once is blocked, one that
// starts on it and leaves is not. Holds for a box of any size and a path of
// any length (a relative sliver of 1e-12 of the path, rounding's, is ignored).
bool PathCrossesBox(const RestBox& box, Point3 from, Point3 to);

// The object of scene in its own frame, x measured from the front face
// (0 the front, -20 the back face), y across the plan (the object as high as
// it is long, the camera at mid-height) and z as in the plan.
RestBox ObjectBox(const ParameterSet& p, const SceneGeometry& scene);

// Where the camera is in that frame when it receives light at its own time
// arrival (0: the photograph).
Point3 CameraInObjectFrame(const ParameterSet& p, const SceneGeometry& scene, double arrival);

// Whether light sent from point (in the object's frame, on its surface) that
// reaches the camera at arrival gets there: always for a stick (a thin plate
// hides nothing of itself), for a block when its path misses the block.
bool PointSeen(const ParameterSet& p, const SceneGeometry& scene, Point3 point, double arrival);

// The same for the light ray of point k of row (both from 1) of the scene's
// table, which arrives at the photograph unless the points emit at one time.
bool RaySeen(const ParameterSet& p, const SceneGeometry& scene, int row, int k);

} // namespace lumorra
