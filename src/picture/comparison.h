#pragma once
// The other calculation's outline on the finished picture.

#include "picture/framedrawing.h"

namespace lumorra {

// The other calculation's outline, dashed, and its name below the header.
void DrawComparison(const FrameDrawing& f);
// Its name alone, right-aligned below the header's lines.
void DrawComparisonName(const FrameDrawing& f);

} // namespace lumorra
