// The strokes the parts of a frame share.

#include "picture/framedrawing.h"

#include "model/visibility.h"
#include "picture/drawpieces.h"
#include "picture/raythinning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace lumorra {

bool FrameDrawing::Finished() const
{
    const ParameterSet& p = P();
    if (p.Forward)
        return !p.Simultaneous && t == 0;
    return t == Point(p.RowCount, 1).EmitTime;
}

int FrameDrawing::RayColor(const RayPoint& p) const
{
    return (p.Position.X < 0 || P().PassBy) ? ColorYellow : ColorBrown;
}

int FrameDrawing::RayWidth() const
{
    if (!view.projector)
        return W(1);
    std::int64_t least = std::numeric_limits<int>::max();
    for (int r = 1; r <= P().RowCount; ++r)
        for (int k = 1; k < P().RayCount; ++k) {
            const QPoint d = Screen(Point(r, k + 1)) - Screen(Point(r, k));
            least = std::min(least, std::max<std::int64_t>(std::abs(std::int64_t(d.x())), std::abs(std::int64_t(d.y()))));
        }
    return int(std::max<std::int64_t>(1, std::min<std::int64_t>(std::max(2, W(1)), least / 3)));
}

void FrameDrawing::Ray(QPoint from, QPoint to, int colour, bool hidden) const
{
    const int width = RayWidth();
    if (view.blackWhite)
        K.SetLineStyle(colour == ColorBrown ? LineStyle::Dash : LineStyle::Dot);
    if (hidden) {
        // In one ink the dash must differ from the far rays' too.
        K.SetLineStyle(view.blackWhite ? LineStyle::DashDotDot : LineStyle::Dash);
        colour = ColorDarkGray;
    }
    if (width == 1 || (!view.blackWhite && !hidden)) {
        K.SetLineWidth(width);
        K.DrawLine(from.x(), from.y(), to.x(), to.y(), colour);
    } else {
        DrawWideLine(K, from, to, colour, width);
    }
    K.SetLineStyle(LineStyle::Solid);
    K.SetLineWidth(1);
}

std::vector<double> FrameDrawing::RowThinning(int row) const
{
    if (!view.projector)
        return std::vector<double>(std::size_t(P().RayCount), 0.0);
    // Each row is a fan of its own, in the order of the outline. (Thinning
    // the rows' rays as one fan cuts a ray short wherever another row's runs
    // beside it, and the middle of the picture empties.)
    std::vector<double> directions;
    for (int j = 1; j <= P().RayCount; ++j) {
        const QPoint d = Screen(Point(row, j)) - camera;
        directions.push_back(std::atan2(double(d.y()), double(d.x())));
    }
    return ThinningRadii(directions, 3.0 * RayWidth());
}

void FrameDrawing::FanRay(int row, int k, QPoint from, QPoint to, double radius) const
{
    if (const auto part = OutsideRadius(from, to, camera, radius))
        Ray(part->first, part->second, RayColor(Point(row, k)), Hidden(row, k));
}

bool FrameDrawing::Hidden(int row, int k) const
{
    return view.visibility && !RaySeen(P(), S(), row, k);
}

void FrameDrawing::HiddenOutline(QPoint from, QPoint to) const
{
    K.SetLineStyle(LineStyle::Dash);
    DrawWideLine(K, from, to, ColorDarkGray, OutlineWidth());
    K.SetLineStyle(LineStyle::Solid);
    K.SetLineWidth(OutlineWidth());
}

} // namespace lumorra
