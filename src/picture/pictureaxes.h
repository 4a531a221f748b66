#pragma once
// The axes of the finished picture.

#include "picture/framedrawing.h"

namespace lumorra {

// The axes through the camera, across the shown window, with the pen as it is.
void DrawPictureAxes(const FrameDrawing& f);

} // namespace lumorra
