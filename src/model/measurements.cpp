// The numbers of a finished picture, read off its light-ray table.

#include "model/measurements.h"

#include "kernel/language.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumorra {

namespace {

// The middle point of a row: its emission x and time, the mean of the two
// middle points when the row has an even number of them.
struct MiddleRay {
    double x = 0, time = 0;
};

MiddleRay Middle(const SceneGeometry& s, int row, int rays)
{
    const int lower = (rays + 1) / 2, upper = rays / 2 + 1;
    const RayPoint& a = s.PointTable[row][lower];
    const RayPoint& b = s.PointTable[row][upper];
    return {(a.Position.X + b.Position.X) / 2, (a.EmitTime + b.EmitTime) / 2};
}

} // namespace

std::vector<Measurement> MeasurePicture(const ParameterSet& p, const SceneGeometry& s)
{
    const bool block = p.RowCount == 2;
    std::vector<Measurement> out;
    // A stick lies across the flight and keeps its length; a block's depth
    // lies along it and is the contracted RowSpacing in a relativistic run.
    const double rest = block ? BlockDepth : p.ObjectLength;
    out.push_back({QStringLiteral("rest_length"), rest});
    out.push_back({QStringLiteral("length_at_one_time"), block ? s.RowSpacing : p.ObjectLength});

    const MiddleRay front = Middle(s, 1, p.RayCount);
    if (block) {
        const MiddleRay back = Middle(s, 2, p.RayCount);
        const double depth = front.x - back.x;
        out.push_back({QStringLiteral("photo_depth"), depth});
        out.push_back({QStringLiteral("photo_depth_ratio"), depth / rest});
        out.push_back({QStringLiteral("front_emission_time"), front.time});
        out.push_back({QStringLiteral("back_emission_time"), back.time});
    } else {
        out.push_back({QStringLiteral("front_emission_time"), front.time});
    }

    // The front row's chord from its first to its last emission point.
    const Vector& first = s.PointTable[1][1].Position;
    const Vector& last = s.PointTable[1][p.RayCount].Position;
    const double dx = last.X - first.X, dz = last.Z - first.Z;
    double bend = 0;
    for (int k = 2; k < p.RayCount; ++k) {
        const Vector& q = s.PointTable[1][k].Position;
        // Along the flight: the chord's x at the point's own z.
        const double chordX = first.X + (q.Z - first.Z) / dz * dx;
        bend = std::max(bend, std::fabs(q.X - chordX));
    }
    out.push_back({QStringLiteral("bend"), bend});
    out.push_back({QStringLiteral("turn_angle_deg"), std::atan2(std::fabs(dx), std::fabs(dz)) * 180 / std::numbers::pi});
    return out;
}

std::vector<Measurement> MeasureTable(const ParameterSet& p, const SceneGeometry& s)
{
    std::vector<Measurement> values = MeasurePicture(p, s);
    const bool block = p.RowCount == 2;
    const double rest = values.front().value;
    std::vector<Measurement> extents;
    for (int row = 1; row <= p.RowCount; ++row) {
        double lo = s.PointTable[row][1].Position.X, hi = lo;
        for (int k = 2; k <= p.RayCount; ++k) {
            lo = std::min(lo, s.PointTable[row][k].Position.X);
            hi = std::max(hi, s.PointTable[row][k].Position.X);
        }
        const QString name = !block ? QStringLiteral("photo_extent")
                             : row == 1 ? QStringLiteral("photo_extent_front")
                                        : QStringLiteral("photo_extent_back");
        extents.push_back({name, hi - lo});
        extents.push_back({name + QStringLiteral("_ratio"), (hi - lo) / rest});
    }
    const QString after = block ? QStringLiteral("photo_depth_ratio") : QStringLiteral("length_at_one_time");
    const auto at = std::find_if(values.begin(), values.end(), [&](const Measurement& m) { return m.name == after; });
    values.insert(at + 1, extents.begin(), extents.end());
    return values;
}

QString MeasurementsCsv(const std::vector<Measurement>& values)
{
    QString csv = QStringLiteral("name,value\n");
    for (const Measurement& m : values)
        csv += m.name + QLatin1Char(',') + QString::number(m.value, 'g', 17) + QLatin1Char('\n');
    return csv;
}

QString MeasurementLabel(const QString& name, Language language)
{
    struct Row {
        const char* name;
        const char* german;
        const char* english;
    };
    static const Row rows[] = {
        {"rest_length", "Ruhelänge", "rest length"},
        {"length_at_one_time", "Länge zu einer Zeit", "length at one time"},
        {"photo_depth", "Tiefe im Foto", "depth in the photo"},
        {"photo_depth_ratio", "Foto / Ruhe", "photo / rest"},
        {"front_emission_time", "Aussendung vorn", "emission, front"},
        {"back_emission_time", "Aussendung hinten", "emission, back"},
        {"photo_extent", "Länge in x im Foto", "length along x in the photo"},
        {"photo_extent_ratio", "Länge in x / Ruhe", "length along x / rest"},
        {"photo_extent_front", "Länge in x, vorn", "length along x, front"},
        {"photo_extent_front_ratio", "Länge in x / Ruhe, vorn", "length along x / rest, front"},
        {"photo_extent_back", "Länge in x, hinten", "length along x, back"},
        {"photo_extent_back_ratio", "Länge in x / Ruhe, hinten", "length along x / rest, back"},
        {"bend", "Biegung der Front", "bend of the front"},
        {"turn_angle_deg", "Drehwinkel", "turn angle"},
        {"picture_rotation_deg", "Drehung im Kamerabild", "rotation in the camera picture"},
    };
    for (const Row& r : rows)
        if (name == QLatin1String(r.name))
            return Say(language, r.german, r.english);
    return name;
}

QString MeasurementUnit(const QString& name, Language language)
{
    if (name.endsWith(QLatin1String("_ratio")))
        return QString();
    if (name.endsWith(QLatin1String("_deg")))
        return QStringLiteral("°");
    if (name.endsWith(QLatin1String("emission_time")))
        return Say(language, "LE/c", "u/c");
    return Say(language, "LE", "u");
}

} // namespace lumorra
