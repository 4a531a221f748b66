#pragma once
// A key to the lines of the picture: for each kind of line a short sample
// drawn as the picture draws it (colour, width and dash pattern, so that it
// also tells the lines apart in black and white) and its name.

#include "kernel/kernel.h"
#include "picture/look.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace lumorra {

// How an entry's sample is drawn: a line, a filled dot as the light heads, a
// ring as the emission events in black and white, the camera's open box, or
// a piece of the film strip with marks on its inner or outer half.
enum class LegendSample { Line, Dot, Ring, Camera, FilmInner, FilmOuter };

struct LegendEntry {
    QString name;
    int colour;
    LineStyle lineStyle;
    int lineWidth;
    LegendSample sample = LegendSample::Line;
};

// The entries for the picture as shown: the plan view's lines, the comparison
// outline when it is on, and the diagram's lines when the diagram is on.
// headOn: a head-on flight, where light from beyond the camera plane is brown
// and the outline there red.
// look: the lines as black and white and the projector draw them. In black
// and white, where one ink draws all, every sample differs from the others.
std::vector<LegendEntry> LegendEntries(Language language, bool headOn, bool compare, bool spaceTime,
                                       const PictureLook& look = {});

// Where the picture puts the key's lower edge: just below the plan view.
inline int LegendBottom(const Kernel& k) { return k.World().ViewBottom() + 4; }

// The key's place: its box (empty when nothing fits), the height of a row,
// the rows of a column and a column's width, and how many of the entries,
// the first ones, it shows.
struct LegendLayout {
    QRect box;
    int rowHeight = 0, rows = 0, columnWidth = 0;
    int shown = 0;
};

// The key in room, standing on its bottom: one column as it fits, else closer
// rows in columns side by side; entries beyond the last column that fits are
// left out and names cut short to the room's width, so that nothing is drawn
// outside it.
LegendLayout LayOutLegend(const Kernel& k, const std::vector<LegendEntry>& entries, const QRect& room);

// The room the picture gives the key: left of the measurement table (table,
// when it is shown), below the header, down to LegendBottom.
QRect LegendRoom(const Kernel& k, const QRect& table);

// The key's size in one column with its names whole, and its narrowest
// width, where the names keep a dozen letters.
QSize LegendSize(const Kernel& k, const std::vector<LegendEntry>& entries);
int LegendNarrowest(const Kernel& k);

// Draws the key as laid out, its lines and dots grown by the kernel's LineScale.
void DrawLegend(Kernel& k, const std::vector<LegendEntry>& entries, const LegendLayout& layout);

} // namespace lumorra
