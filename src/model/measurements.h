#pragma once
// The numbers of a finished picture, computed from its scene: how long the
// object is at rest and at one camera time, how deep the photograph shows it,
// when its front and back sent their light, and how bent and turned its front
// appears. The renderer writes them as CSV, the picture shows them as a table.
//
// Units are the program's: lengths in world units, times in world units / c,
// angles in degrees.

#include "model/parameterset.h"
#include "model/scene.h"

#include <QString>
#include <vector>

namespace lumorra {

struct Measurement {
    QString name;   // the CSV name, e.g. "photo_depth"
    double value = 0;
};

// The values that apply to the object of p, in a fixed order:
// rest_length, length_at_one_time, photo_depth, photo_depth_ratio (block),
// front_emission_time, back_emission_time (block), bend, turn_angle_deg.
std::vector<Measurement> MeasurePicture(const ParameterSet& p, const SceneGeometry& scene);

// What the picture's table shows: MeasurePicture's values with, after the
// depth (a block) or the length at one time (a stick), each row's extent along
// the flight in the photograph, max x - min x of its emission points, and its
// ratio to the rest length: photo_extent_front, photo_extent_front_ratio,
// photo_extent_back, photo_extent_back_ratio for a block, photo_extent and
// photo_extent_ratio for a stick. Not in the CSV, whose names are fixed.
std::vector<Measurement> MeasureTable(const ParameterSet& p, const SceneGeometry& scene);

// "name,value" and one line per measurement, numbers exact to the last bit.
QString MeasurementsCsv(const std::vector<Measurement>& values);

// The label of a measurement in language (German, else English), and its
// unit ("" for a pure number).
QString MeasurementLabel(const QString& name, Language language);
QString MeasurementUnit(const QString& name, Language language);

} // namespace lumorra
