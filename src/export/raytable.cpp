/*
 * Builds the whole table in memory as one string, row by row, taking each arrival time as the
 * emission time plus the length of the point's position.
 */
#include "export/raytable.h"

#include "model/scene.h"
#include "model/visibility.h"

namespace lumorra {

QString RayTableCsv(const PreparedRun& run)
{
    QString csv = QStringLiteral(
        "row,point,emission_x,emission_z,emission_time,direction_x,direction_z,arrival_time,visible\n");
    // 17 significant digits let every finite double be read back exactly.
    const auto num = [](double v) { return QString::number(v, 'g', 17); };
    // Both indices start at 1 and include their count.
    for (int r = 1; r <= run.Parameters().RowCount; ++r) {
        for (int k = 1; k <= run.Parameters().RayCount; ++k) {
            const RayPoint& p = run.Points()[r][k];
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9\n")
                       .arg(r)
                       .arg(k)
                       .arg(num(p.Position.X), num(p.Position.Z), num(p.EmitTime), num(p.Direction.X),
                            num(p.Direction.Z), num(p.EmitTime + p.Position.Length))
                       .arg(RaySeen(run.Parameters(), run.Scene(), r, k) ? 1 : 0);
        }
    }
    return csv;
}

} // namespace lumorra
