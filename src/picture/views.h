#pragma once
// The views a picture can show beyond the plan view of the rays, each off
// until it is switched on: the space-time diagram below the plan view, a
// table of the picture's measurements, and a key to its lines. With all of
// them off a frame is drawn exactly as without them.

#include <QString>

namespace lumorra {

struct ExtraViews {
    bool spaceTime = false;
    bool measure = false;
    bool legend = false;
    bool camera = false;    // the camera picture: what the camera photographs, in three dimensions
    bool doppler = false;   // the camera picture in Doppler colours and brightness

    bool Any() const { return spaceTime || measure || legend || camera; }
    bool operator==(const ExtraViews&) const = default;
};

// A command-line switch of a view ("spacetime", "measure", "legend",
// "camera", "doppler", without
// the dashes) switched on in views; false for any other name. Both programs
// read these names.
bool ApplyViewOption(const QString& name, ExtraViews& views);

} // namespace lumorra
