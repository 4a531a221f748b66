#pragma once
// The colours and sizes of the space-time diagram, shared with its legend.

#include "kernel/canvas.h"
#include "kernel/color.h"
#include "model/scene.h"

namespace lumorra {

constexpr int DiagramGap = 25;                        // pixels between plan view and diagram
constexpr int DotRadius = 3;                          // an emission event
constexpr int DiagramAxisColour = ColorDarkGray;
constexpr int DiagramConeColour = ColorDarkGray;      // dashed
constexpr int DiagramCameraColour = ColorLightGray;
constexpr int DiagramObjectColour = ColorWhite;
constexpr int DiagramTimeColour = ColorLightGreen;
constexpr int DiagramCompareColour = ColorLightCyan;  // dashed

// The pattern and width (before growing for a projector) of a diagram line.
struct LineLook {
    LineStyle style = LineStyle::Solid;
    int width = 1;
    bool operator==(const LineLook&) const = default;
};

enum class DiagramLine { Object, Camera, Time, Cone };

// The diagram's lines as drawn and as the legend shows them. On screen the
// colours tell them apart; in black and white (print) there is one ink, so
// each takes a pattern or width that no line of the plan view has.
constexpr LineLook DiagramLook(DiagramLine line, bool print)
{
    switch (line) {
    case DiagramLine::Object: return {LineStyle::Solid, 1};
    case DiagramLine::Camera: return {LineStyle::Solid, print ? 2 : 1};
    case DiagramLine::Time: return {print ? LineStyle::DashDot : LineStyle::Solid, print ? 2 : 1};
    case DiagramLine::Cone: return {print ? LineStyle::DashDotDot : LineStyle::Dash, 1};
    }
    return {};
}

// In black and white an emission event is a ring, where the plan view's light
// on its way is a filled dot of the same ink.
constexpr bool EmissionAsRing(bool print) { return print; }

// As the plan view colours them: light yellow, or brown from at or beyond the
// camera plane in a head-on flight; the outline light red, or red there.
inline int RayColourOf(const RayPoint& ray, bool passBy)
{
    return (ray.Position.X < 0 || passBy) ? ColorYellow : ColorBrown;
}
inline int OutlineColourOf(const RayPoint& ray, bool passBy)
{
    return (ray.Position.X < 0 || passBy) ? ColorLightRed : ColorRed;
}

} // namespace lumorra
