#pragma once
// The other calculation's outline on the finished picture.

#include "picture/framedrawing.h"

namespace lumorra {

// The other calculation's outline, dashed: drawn first, beneath everything
// of the run's own, which shows where the two cross.
void DrawComparisonOutline(const FrameDrawing& f);
// Its name, below the header.
void DrawComparisonName(const FrameDrawing& f);

} // namespace lumorra
