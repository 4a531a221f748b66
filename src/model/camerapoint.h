#pragma once
// One point of the object as the camera picture shows it: the point that
// light arriving from a direction left, or a point given by its rest
// coordinates (a point of the plan view's outline); with the event at which
// its light left, its Doppler factor and the angle of that light to the
// flight. What the window's status bar says of a point the mouse is on.

#include "model/cameraobject.h"
#include "model/vec3.h"

#include <optional>

namespace lumorra {

struct CameraPoint {
    CameraFace face = CameraFace::None;   // the face met; None for a point given by its rest coordinates
    Vec3 rest;             // the object's frame: x' from its front, y' the height, z' across
    Emission emission;     // camera frame: the light reaches the camera at the frame's time
    Vec3 direction;        // unit, from the camera into the scene, towards where the light came from
    double doppler = 1;    // observed over emitted frequency
    double angle = 0;      // degrees between the flight (+x) and the light's way to the camera
};

// The point that light arriving at the camera at tc from direction d (unit,
// into the scene) left; empty when that light comes from no point of o.
std::optional<CameraPoint> PointSeenFrom(const CameraObject& o, Vec3 d, double tc);

// The point of o at rest coordinates rest whose light reaches the camera at
// tc, whether or not the object hides it. Raises Error as EmissionOf does.
CameraPoint PointAtRest(const CameraObject& o, Vec3 rest, double tc);

// The rest coordinates of the point of a plan view's row (1 the front, 2 a
// block's back) at z across, at mid-height: the plan view is the object's
// cut at y' = 0.
Vec3 RestOfPlanPoint(const CameraObject& o, int row, double z);

} // namespace lumorra
