#pragma once
// The camera's film: a thin strip along the plan view's edge showing what the
// camera records. Each ray that has arrived is a mark at its direction of
// arrival; in the comparison colour, a mark where each point stands at the
// photograph's moment, as the camera would see it without light delay. The
// strip is the picture that the outline explains.
//
// Head-on, the camera looks along -x and the strip stands upright at the plan
// view's right edge (up is +z); in a pass flight it looks along +z and the
// strip lies along the plan view's lower edge (right is +x). It is a scale of
// the angle seen, not a pinhole camera's film: its ends are 90 degrees off the
// camera's axis, a mark every 45 degrees, and it is labelled "Winkel"/"angle".

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "model/parameters.h"
#include "model/scene.h"
#include "kernel/worldmap.h"
#include "picture/spacetime.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace lumorra {

// Where the direction from the camera towards (x, z) falls on the strip: 0 at
// its middle, -1 and 1 at its ends (down and up, or left and right).
double FilmPosition(double x, double z, bool passBy);

struct FilmStrip {
    QRect rect;
    bool upright = true;
    // The pixel (row when upright, else column) of a film position.
    int PixelOf(double position) const;
};
// Upright, it starts below headerBottom, the header's last line, which the
// plan view's top would run it through.
FilmStrip FilmStripOf(const WorldMap& plan, bool passBy, int headerBottom);

// In room, the film strip's own part of the area beside the plan view (below
// it in a pass flight), as long as the plan view's map and width pixels wide.
// Its degree marks and name stay inside room too.
FilmStrip FilmStripIn(const Kernel& k, const QRect& room, const WorldMap& plan, bool passBy, int width);
// The strip's name as k writes it.
QSize FilmStripLabelSize(const Kernel& k);

// Marks of the rays arrived by time t (forward: at their arrival; backward
// every ray has arrived, the photograph being taken), and of the points at
// the photograph's moment.
void DrawFilmStrip(Kernel& k, const FilmStrip& strip, const ParameterSet& p, const SceneGeometry& scene, double t);

// The strip's name (what it maps) in language.
QString FilmStripLabel(Language language);

// Whether the camera has recorded the ray at time t.
bool RayArrived(const RayPoint& ray, double t, bool forward);

} // namespace lumorra
