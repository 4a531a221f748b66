#pragma once
// Drawing one frame of a prepared run: any time t of the run onto the
// kernel's surface, from the run alone. The frame keeps nothing: the same run
// at the same time and view draws the same pixels, whoever asks.

#include "kernel/kernel.h"
#include "model/preparedrun.h"
#include "picture/frameview.h"

namespace lumorra {

// Maps the view's world window of run onto K's drawing area less its margins,
// the fitted one at one scale for x and z (OneScaleWindow). Raises Error for
// a window of zero width or height.
void ApplyView(Kernel& K, const PreparedRun& run, bool fitted);
// The same for a window given (a view kept from another run).
void ApplyWindow(Kernel& K, const WorldWindow& window);

// The whole frame at simTime, in the world window K has (ApplyView): header,
// the object at rest and in motion, the camera, and the mode's rays and
// outline. Clears the surface first (which empties the caption status).
DrawnFrame DrawRunFrame(Kernel& K, const PreparedRun& run, double simTime, const FrameView& view);

} // namespace lumorra
