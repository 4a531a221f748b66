#pragma once
// A fan of rays meeting at the camera merges into one solid wedge on a
// projector, burying the outline. Near the camera the fan thins out instead:
// every second ray stops where it would come nearer than a gap to the rays
// that go on, then every fourth, and so on, so that the rays left stay apart
// and the fan's two edges reach the camera.

#include <QPoint>

#include <optional>
#include <utility>
#include <vector>

namespace lumorra {

// For rays leaving the camera at the given directions (radians, in the order
// of the fan), the distance from the camera within which each one is left
// out so that neighbours stay gap apart; 0 for a ray drawn whole (the fan's
// first and last). A ray that leaves the fan's way (a quarter turn or more
// from its neighbour) keeps only the gap itself.
std::vector<double> ThinningRadii(const std::vector<double>& directions, double gap);

// The part of the segment from a to b that lies at least radius from centre,
// for a segment on a line through the centre (a ray to the camera); empty
// when none does. Without a radius, the segment as it is.
std::optional<std::pair<QPoint, QPoint>> OutsideRadius(QPoint a, QPoint b, QPoint centre, double radius);

} // namespace lumorra
