#pragma once
// The forward run: every point sends its light at its emission time and a
// dot travels along the ray to the camera, up to the moment of the photo.

#include "picture/framedrawing.h"

namespace lumorra {

// The light on its way at f's time, and at the photo the finished picture;
// true when that was drawn.
bool DrawGeneration(const FrameDrawing& f);

} // namespace lumorra
