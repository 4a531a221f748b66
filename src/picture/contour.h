#pragma once
// The picture's outline through the emission points, split where it meets
// the camera plane.

#include "kernel/kernel.h"
#include "picture/framedrawing.h"

#include <QPoint>

namespace lumorra {

// A piece of the picture's outline from `from` to `to`, split where it meets
// the camera plane (world x 0, on screen column cameraX): the part at or
// beyond it is ColorRed in a head-on flight. Returns `to`, where the next
// piece starts.
QPoint DrawContourSegment(Kernel& K, QPoint from, QPoint to, int colour, bool passBy, int cameraX);

// The same in the frame f, split at its camera.
QPoint DrawContourSegment(const FrameDrawing& f, QPoint from, QPoint to, int colour);

// The outline through the emission points 1..RayCount of one row; a piece
// between two points the object hides (FrameDrawing::Hidden) is marked as hidden.
void DrawRowContour(const FrameDrawing& f, int row);
// The two edges between the rows of a block's picture, marked the same way.
void DrawBlockJoins(const FrameDrawing& f);
// The whole outline, every row and a block's joins, OutlineWidth() wide;
// leaves the pen W(1) wide.
void DrawOutline(const FrameDrawing& f);
// On paper and on a projector's screen the labels' boxes and the rays must
// not cut the outline: it is drawn once more over them, there only.
void DrawOutlineOverLabels(const FrameDrawing& f);

} // namespace lumorra
