#pragma once
// How far the camera picture shows the block turned: read from the picture
// at mid-height, the widths of the face turned to the camera (the back, or
// the front) and of the near side, each over its rest width, across the
// camera's line of sight. The angle of a block at rest seen from the same
// direction is taken off, so that what is left is the turn that the motion
// adds (the aberration formula's apparent rotation, for a far small block).

#include "model/camera.h"
#include "model/cameraobject.h"
#include "model/measurements.h"
#include "model/preparedrun.h"

#include <optional>

namespace lumorra {

// The turn in degrees of a block o (the near side at zLow facing the camera)
// in the picture of camera at the photograph.
std::optional<double> TurnInPicture(const CameraObject& o, const PinholeCamera& camera);
// "picture_rotation_deg" of run's own calculation, positive when the back is turned into view; empty
// for a stick, a head-on flight, and when neither the front nor the back is seen.
std::optional<Measurement> PictureRotation(const PreparedRun& run);

} // namespace lumorra
