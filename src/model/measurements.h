#pragma once
// The numbers of a finished picture, computed from its parameter set and
// scene in closed form (never from the drawn points, so none changes with the
// number of rays): how long or deep the object is at rest and at one camera
// time, and of each face the camera sees when it sent its light, how bent and
// sheared its outline appears, and how turned the object appears. The
// renderer writes them as CSV, the picture shows them as a table, both every
// row in the same order.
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

// The values that apply to the object of p, in this order:
// with simultaneous emission (no photograph): rest_length, length_at_one_time
// (a stick) or rest_depth, depth_at_one_time (a block), then emission_time;
// a stick: rest_length, length_at_one_time, front_emission_time, bend,
// shear_deg, apparent_rotation_deg;
// a block: rest_depth, depth_at_one_time; photo_depth, photo_depth_ratio,
// photo_depth_motion when a side face is seen; front_emission_time, bend,
// shear_deg when the front face is seen; back_emission_time, bend_back,
// shear_back_deg when the back face is seen; front_seen, back_seen,
// side_seen; apparent_rotation_deg (left out only when the front's middle is
// on the camera, where light has no direction).
std::vector<Measurement> MeasurePicture(const ParameterSet& p, const SceneGeometry& scene);

// "name,value" and one line per measurement, each number to 10 significant digits.
QString MeasurementsCsv(const std::vector<Measurement>& values);

} // namespace lumorra
