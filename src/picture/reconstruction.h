#pragma once
// The backward run: the rays are traced from the camera back to the points
// that sent them, and the picture's outline grows as the points are reached.

#include "picture/framedrawing.h"
#include "picture/frameview.h"

namespace lumorra {

// The rays as far as they are traced back at f's time and the outline
// through the points reached, and at the end the finished picture; true when
// that was drawn. Notes in drawn which points each row has reached.
bool DrawReconstruction(const FrameDrawing& f, DrawnFrame& drawn);

} // namespace lumorra
