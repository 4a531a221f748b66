#pragma once
// The corners of the object at the photograph (camera time 0): for each its
// rest coordinates, the event at which the light that reaches the camera
// left it, whether the object itself blocks that light, and its Doppler
// factor. The renderer writes them as a table, with each corner's pixel in
// the camera picture.

#include "model/cameraobject.h"
#include "model/preparedrun.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lumorra {

struct CameraCorner {
    int corner = 0;          // 1..8 for a block, 1..4 for a stick's plate (CornersOf's order)
    Vec3 rest;               // x' from the front (0) to the back (-20), y' the height, z' as the plan's
    Emission emission;       // camera frame
    bool visible = false;
    double doppler = 1;
    std::optional<QPoint> pixel;   // in the written picture; empty outside the camera picture
};

// The corners of run's object by its own calculation, at the photograph;
// pixels left empty.
std::vector<CameraCorner> CameraCorners(const PreparedRun& run);

// "corner,rest_x,rest_y,rest_z,emission_time,emission_x,emission_y,emission_z,visible,doppler,u,v"
// and a line per corner, numbers exact to the last bit, u and v empty without a pixel.
QString CameraTableCsv(const std::vector<CameraCorner>& corners);

} // namespace lumorra
