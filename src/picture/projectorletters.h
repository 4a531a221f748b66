#pragma once
// The letters of a frame drawn for a projector: tall enough to be read from
// the back of a room at every size.

#include "kernel/canvas.h"

namespace lumorra {

// A 50th of the area's height: what the capital letters and digits of a
// projector's picture are at least.
constexpr int ProjectorLetterShare = 50;

// The size in points of font grown by scale on a surface of pixelRatio, made
// larger still where its capitals and digits, as drawn, would stand less
// than a 50th of areaHeight tall.
int ProjectorLetterSize(const CanvasFont& font, double pixelRatio, double scale, int areaHeight);

} // namespace lumorra
