#pragma once
// What a set of answers means: the parameter set a run is made from.

#include <QString>

namespace lumorra {

// The point table holds this many points per row.
constexpr int MaxRays = 29;
// The largest height an object may have, world units.
constexpr double MaxHeight = 1e6;

struct ParameterSet {
    int RowCount = 1;              // 1 stick, 2 block
    bool Simultaneous = true;      // all points emit at one time
    bool PassBy = false;           // pass flight, else head-on
    bool Relativistic = false;     // the block's depth is contracted
    bool Forward = true;           // generation, else reconstruction
    double ObjectLength = 100;     // world units, across the motion
    double Velocity = 0.8;         // fraction of the speed of light
    double PhotoPosition = -15;    // x of the front row at the photo
    int RayCount = 13;             // points per row, at most MaxRays
    int PictureCount = 100;
    int PauseMs = 10;              // between two pictures; negative: none
    double Height = 20;            // world units, across the plan (the camera picture's third dimension)
    // The header shows these two as they were typed.
    QString VelocityText = QStringLiteral("0.8");
    QString PositionText = QStringLiteral("-15");

    bool operator==(const ParameterSet&) const = default;
};

} // namespace lumorra
