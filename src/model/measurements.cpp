// The numbers of a finished picture, from the emission curve in closed form.

#include "model/measurements.h"

#include "kernel/error.h"
#include "model/emission.h"
#include "model/visibility.h"

#include <cmath>

namespace lumorra {

namespace {

using Values = std::vector<Measurement>;

void Add(Values& out, const char* name, double value)
{
    out.push_back({QLatin1String(name), value});
}

// The object's extent as it is, at rest and at one camera time.
void AddSizes(Values& out, const ParameterSet& p, const SceneGeometry& s)
{
    if (p.RowCount == 2) {
        Add(out, "rest_depth", BlockDepth);
        Add(out, "depth_at_one_time", s.RowSpacing);
    } else {
        // A stick lies across the flight and keeps its length.
        Add(out, "rest_length", p.ObjectLength);
        Add(out, "length_at_one_time", p.ObjectLength);
    }
}

// A face across the flight, its row at X at the photograph: when its middle
// sent its light, and its outline from the first point's end to the last's.
void AddFace(Values& out, const ParameterSet& p, const SceneGeometry& s, double X, bool front)
{
    const double upper = s.CentreZ + p.ObjectLength / 2, lower = s.CentreZ - p.ObjectLength / 2;
    const FaceOutline outline = FaceOutlineOf(X, upper, lower, p.Velocity);
    Add(out, front ? "front_emission_time" : "back_emission_time", EmissionOf(X, s.CentreZ, p.Velocity).time);
    Add(out, front ? "bend" : "bend_back", outline.bend);
    Add(out, front ? "shear_deg" : "shear_back_deg", outline.shearDeg);
}

// The side face nearer the camera's z (0): its depth in the photograph
// between the corners it shares with the front and the back face.
void AddSideDepth(Values& out, double zSide, double X, double d, double beta)
{
    const double front = EmissionOf(X, zSide, beta).x, back = EmissionOf(X - d, zSide, beta).x;
    Add(out, "photo_depth", front - back);
    Add(out, "photo_depth_ratio", (front - back) / BlockDepth);
    // Approaching while both corners' light left them on the camera's side
    // ahead of them (beta x < 0), receding once both have passed it.
    const double f = beta * front, b = beta * back;
    Add(out, "photo_depth_motion", f < 0 && b < 0 ? -1.0 : f > 0 && b > 0 ? 1.0 : 0.0);
}

void AddBlock(Values& out, const ParameterSet& p, const SceneGeometry& s)
{
    const double X = s.PhotoPosition, half = p.ObjectLength / 2;
    const double zSide = std::fabs(s.CentreZ - half) <= std::fabs(s.CentreZ + half) ? s.CentreZ - half : s.CentreZ + half;
    // What the camera sees of each face: the light from the face's middle.
    const bool front = PointSeen(p, s, {0, 0, s.CentreZ}, 0);
    const bool back = PointSeen(p, s, {-BlockDepth, 0, s.CentreZ}, 0);
    const bool side = PointSeen(p, s, {-BlockDepth / 2, 0, zSide}, 0);
    if (side)
        AddSideDepth(out, zSide, X, s.RowSpacing, p.Velocity);
    if (front)
        AddFace(out, p, s, X, true);
    if (back)
        AddFace(out, p, s, X - s.RowSpacing, false);
    Add(out, "front_seen", front);
    Add(out, "back_seen", back);
    Add(out, "side_seen", side);
}

} // namespace

std::vector<Measurement> MeasurePicture(const ParameterSet& p, const SceneGeometry& s)
{
    Values out;
    AddSizes(out, p, s);
    if (p.Simultaneous) {
        // No photograph: every point sent its light at the table's common time.
        Add(out, "emission_time", s.PointTable[1][1].EmitTime);
        return out;
    }
    if (p.RowCount == 2)
        AddBlock(out, p, s);
    else
        AddFace(out, p, s, s.PhotoPosition, true);
    try {
        Add(out, "apparent_rotation_deg", ApparentRotationDeg(s.PhotoPosition, s.CentreZ, p.Velocity, p.Relativistic));
    } catch (const Error&) {
        // The front's middle on the camera: its light has no direction.
    }
    return out;
}

QString MeasurementsCsv(const std::vector<Measurement>& values)
{
    QString csv = QStringLiteral("name,value\n");
    for (const Measurement& m : values)
        csv += m.name + QLatin1Char(',') + QString::number(m.value, 'g', 10) + QLatin1Char('\n');
    return csv;
}

} // namespace lumorra
