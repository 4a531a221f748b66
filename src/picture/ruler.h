#pragma once
// The ruler: a mouse drag in the plan view reads the distance between its two
// ends in world units; in the space-time diagram it reads the distance along
// x and the time difference too.

#include "kernel/color.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "kernel/worldmap.h"
#include "picture/spacetime.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace lumorra {

struct RulerReading {
    bool inDiagram = false;
    double dx = 0;         // world units, end minus start
    double dz = 0;         // plan view: across the flight
    double dt = 0;         // diagram: time, world units / c
    double distance = 0;   // plan view: the straight distance; diagram: |dx|
};

// The reading of a drag from `from` to `to` (pixels). plan is the plan view's
// map; layout, when the diagram is shown, the split area. Empty when the two
// ends do not lie in the same view.
std::optional<RulerReading> ReadRuler(QPoint from, QPoint to, const WorldMap& plan,
                                      const std::optional<SplitLayout>& layout);

// The reading as a line of the status bar, in language (German, else English).
QString RulerText(const RulerReading& reading, Language language);

// The ruler's colour on the picture, which no other line has.
constexpr int RulerColour = ColorLightMagenta;

// The ruler on the picture: its line from `from` to `to` with a short bar
// across each end, and text, its reading, beside the end it was dragged to,
// kept inside the area. The pen and the texts' anchoring are as they were.
void DrawRuler(Kernel& k, QPoint from, QPoint to, const QString& text);

} // namespace lumorra
