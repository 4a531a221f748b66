// The corners' table of the camera picture.

#include "model/cameratable.h"

namespace lumorra {

std::vector<CameraCorner> CameraCorners(const PreparedRun& run)
{
    const ParameterSet& p = run.Parameters();
    const CameraObject o = CameraObjectOf(p, run.Scene(), p.Relativistic);
    std::vector<CameraCorner> rows;
    const std::vector<Vec3> corners = CornersOf(o);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        CameraCorner c;
        c.corner = int(k) + 1;
        c.rest = corners[k];
        // EmissionOf raises Error for a corner whose light leaves at the camera itself, so s below
        // is not 0 when divided by.
        c.emission = EmissionOf(o, c.rest, 0);
        const double s = Norm(c.emission.point);
        const Vec3 d = c.emission.point * (1 / s);
        // s is the light's whole path from the corner, so Blocked looks only between corner and
        // camera; light grazing the surface still counts as visible.
        c.visible = !Blocked(o, d, s, 0);
        c.doppler = DopplerOf(o, d);
        rows.push_back(c);
    }
    return rows;
}

QString CameraTableCsv(const std::vector<CameraCorner>& corners)
{
    // 17 significant digits read back to the same double, and QString::number writes a decimal
    // point in any locale, so values add no commas.
    const auto exact = [](double v) { return QString::number(v, 'g', 17); };
    QString csv = QStringLiteral("corner,rest_x,rest_y,rest_z,emission_time,emission_x,emission_y,emission_z,"
                                 "visible,doppler,u,v\n");
    for (const CameraCorner& c : corners) {
        // Without a pixel the last two fields are empty, but join still writes their commas,
        // keeping twelve columns.
        const QStringList fields{QString::number(c.corner), exact(c.rest.x), exact(c.rest.y), exact(c.rest.z),
                                 exact(c.emission.time), exact(c.emission.point.x), exact(c.emission.point.y),
                                 exact(c.emission.point.z), c.visible ? QStringLiteral("1") : QStringLiteral("0"),
                                 exact(c.doppler), c.pixel ? QString::number(c.pixel->x()) : QString(),
                                 c.pixel ? QString::number(c.pixel->y()) : QString()};
        csv += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return csv;
}

} // namespace lumorra
