#pragma once
// The space-time diagram: below the plan view, with the same horizontal map
// of x, time upwards over the run's whole time range, x and c*t on the same
// scale so that light on the flight line travels at 45 degrees. It shows the
// camera's worldline and the photograph's moment on it, the worldlines of the
// object's rows, each ray's emission event and its light path to the camera
// as far as the light has got, the current time, and the camera's past light
// cone (in a pass flight the band of it over the object's z).
//
// Everything here takes plain data (the parameter set, the scene, the
// timeline, a time) and draws through a Kernel; nothing reads the simulation.

#include "kernel/kernel.h"
#include "kernel/worldmap.h"
#include "model/parameters.h"
#include "model/scene.h"
#include "model/timeline.h"

#include <QRect>
#include <QSize>

namespace lumorra {

// The earliest and latest time the diagram shows: the run's first and last
// frame, the photograph (time 0), every emission and every arrival.
struct TimeSpan {
    double first = 0, last = 0;
};
// The other calculation's rays (other, may be null) count too, so that
// switching the comparison on does not move the diagram.
TimeSpan SpaceTimeSpan(const ParameterSet& p, const SceneGeometry& scene, const RunTimeline& timeline,
                       const PointTableType* other = nullptr);

// The drawing area split in two: the plan view above, the diagram below.
struct SplitLayout {
    WorldMap plan;      // x as wide as needed for the common scale, z as the window has it (or at that scale)
    WorldMap diagram;   // the same x; y is the time (kernel maps: SetWorldMap draws through them)
    QRect panel;        // the diagram's part of the area
    double xStep = 25;  // between the x axis's ticks
};
// window: the plan view's world window (standard or fitted); span: the times
// to show. The scale (pixels per world unit, per time unit) is the largest at
// which both the window's x range and the time span fit; for a window at one
// scale (OneScale), its z range too, and z is shown on that scale as well.
// margin: pixels kept free on every side, for the labels (wider for a
// projector's letters).
SplitLayout LayOutSplit(QSize area, const WorldWindow& window, TimeSpan span, int margin = ViewMargin);
// The same into two given parts of the area, the plan view's above the
// diagram's panel, both as wide: the plan view's map keeps margin free on
// every side of plan, the diagram's margin on its sides and bottom and
// titleRoom at the panel's top.
SplitLayout LayOutSplit(const QRect& plan, const QRect& panel, const WorldWindow& window, TimeSpan span,
                        int margin, int titleRoom);

// What one frame of the diagram shows.
struct SpaceTimeFrame {
    const ParameterSet& p;
    const SceneGeometry& scene;
    double t;                                 // the frame's time
    const PointTableType* other = nullptr;    // the other calculation's rays, dashed; null: none
    double otherRowSpacing = 0;               // its block depth at one time
    Language language = Language::English;
    bool brightLabels = false;                // light grey labels, for a projector
};
// Draws the diagram into layout.panel (cleared first); the kernel's world map
// and text anchoring are as they were afterwards.
void DrawSpaceTime(Kernel& k, const SplitLayout& layout, const SpaceTimeFrame& frame);

// A ray's light path in the diagram as drawn at time t: from (x0, t0) to
// (x1, t1), or nothing (drawn false) before the light has been sent forward /
// traced back. The full path runs from the emission event to the arrival at
// the camera (x 0).
struct LightPath {
    bool drawn = false;
    double x0 = 0, t0 = 0, x1 = 0, t1 = 0;
};
LightPath LightPathAt(const RayPoint& ray, double t, bool forward);
// Whether the emission event is shown at t: once the light has left (forward),
// once the ray has been traced back to it (backward).
bool EmissionShown(const RayPoint& ray, double t, bool forward);

} // namespace lumorra
