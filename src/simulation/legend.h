#pragma once
// A key to the lines of the picture: for each kind of line a short sample
// drawn as the picture draws it (colour, width and dash pattern, so that it
// also tells the lines apart in black and white) and its name.

#include "kernel/kernel.h"
#include "simulation/look.h"

#include <QString>
#include <vector>

namespace lumorra {

struct LegendEntry {
    QString name;
    int colour;
    LineStyle lineStyle;
    int lineWidth;
    bool dot;         // a dot as emission events and light heads are drawn, not a line
};

// The entries for the picture as shown: the plan view's lines, the comparison
// outline when it is on, and the diagram's lines when the diagram is on.
// headOn: a head-on flight, where light from beyond the camera plane is brown
// and the outline there red.
// look: the lines as black and white and the projector draw them.
std::vector<LegendEntry> LegendEntries(Language language, bool headOn, bool compare, bool spaceTime,
                                       const PictureLook& look = {});

// Where the picture puts the key's lower edge: just below the plan view.
inline int LegendBottom(const Kernel& k) { return k.ViewBottom + 4; }

// Draws the key with its lower left corner at (left, bottom), its lines and
// dots grown by the kernel's LineScale.
void DrawLegend(Kernel& k, const std::vector<LegendEntry>& entries, int left, int bottom);

} // namespace lumorra
