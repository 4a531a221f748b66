#pragma once
// The colours and sizes of the space-time diagram, shared with its legend.

#include "kernel/color.h"
#include "simulation/scene.h"

namespace lumorra {

constexpr int DiagramGap = 25;                        // pixels between plan view and diagram
constexpr int DotRadius = 3;                          // an emission event
constexpr int DiagramAxisColour = ColorDarkGray;
constexpr int DiagramConeColour = ColorDarkGray;      // dashed
constexpr int DiagramCameraColour = ColorLightGray;
constexpr int DiagramObjectColour = ColorWhite;
constexpr int DiagramTimeColour = ColorLightGreen;
constexpr int DiagramCompareColour = ColorLightCyan;  // dashed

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
