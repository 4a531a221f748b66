#pragma once
// Pieces of drawing that the plan view and the views beside it share: a wide
// line in any of the pen's styles, and the camera.

#include "kernel/kernel.h"

#include <QPoint>

namespace lumorra {

// Black box with a light-grey rim at camera, its opening towards the object,
// grown by scale; leaves the pen solid and 3 (scaled) pixels wide and a black fill.
void DrawCamera(Kernel& K, QPoint camera, bool passBy, double scale = 1.0);

// A line of the pen's style width pixels wide: the surface dashes only thin
// pens, so a wide dashed or dotted line is laid as thin ones side by side,
// their patterns in step. Leaves the pen 1 pixel wide.
void DrawWideLine(Kernel& K, QPoint from, QPoint to, int colour, int width);

} // namespace lumorra
