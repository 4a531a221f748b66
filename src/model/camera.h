#pragma once
// The camera of the camera picture: a pinhole at the origin with a
// rectilinear projection, aimed at where the object's middle is seen at the
// photograph. Its field of view holds the whole object at the photograph (by
// both calculations) with a margin, and stays the same through the run.
//
// The object at rest stands where the moving one is at the photograph, far
// from where the moving one is seen: the same lens, turned to its middle,
// shows it beside the moving one at the same scale. The field of view holds
// it too.

#include "model/preparedrun.h"
#include "model/vec3.h"

#include <optional>

namespace lumorra {

struct PinholeCamera {
    Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};   // unit, right-handed image axes
    // Half the field of view as tangents: right and up.
    double halfWidth = 1, halfHeight = 1;
    bool operator==(const PinholeCamera&) const = default;

    // The unit direction into the scene of the image point (tx, ty), in
    // tangents of the image plane (right, up).
    Vec3 Direction(double tx, double ty) const;
    // The image point of a point in the scene; empty when it lies behind the
    // camera or in its plane.
    std::optional<std::pair<double, double>> Project(Vec3 p) const;
};

// The camera of run; atRest: the same lens turned to the object at rest.
PinholeCamera CameraOf(const PreparedRun& run, bool atRest = false);

} // namespace lumorra
