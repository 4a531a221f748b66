#pragma once
// The renderer's table of the object's corners at the photograph, with each
// corner's pixel in the camera picture of the frames it writes.

#include "model/parameterset.h"
#include "render/render.h"

#include <QString>

namespace lumorra {

// The table's text for the run of p as o renders it: u and v only with the
// camera picture on (--camera), else empty.
QString CameraTableText(const ParameterSet& p, const RenderOptions& o);

} // namespace lumorra
