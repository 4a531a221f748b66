#pragma once
// How the views beyond the plan view share the drawing area with it, and how
// they are drawn on a frame: while the diagram is on the plan view stands
// above it, the film strip in the plan view's margin; the table goes under the
// header's right column, the key left of it. With every view off nothing here
// draws, so a frame stays as it was.

#include "kernel/kernel.h"
#include "model/preparedrun.h"
#include "picture/spacetime.h"
#include "picture/views.h"

#include <optional>

namespace lumorra {

// The split of the drawing area while the diagram is on (the shown window
// above, the time span of the fitted or standard view's run below, a margin
// grown by scale); empty otherwise.
std::optional<SplitLayout> ExtraViewsLayout(const Kernel& k, const PreparedRun& run, const ExtraViews& views,
                                            const WorldWindow& shown, bool fitted, double scale);

// The frame the views are drawn for.
struct ExtraViewsFrame {
    double simTime = 0;
    bool finished = false;   // the finished picture
    bool compare = false;    // the comparison is on (drawn on the finished picture only)
    bool projector = false;
    bool visibility = false;   // hidden rays and outline marked (the key names them)
};

// Draws the views that are on over the frame drawn in the plan view's map.
void DrawExtraViews(Kernel& k, const PreparedRun& run, const ExtraViews& views,
                    const std::optional<SplitLayout>& split, const ExtraViewsFrame& frame);

} // namespace lumorra
