// The strokes the parts of a frame share.

#include "picture/framedrawing.h"

#include "model/visibility.h"
#include "picture/drawpieces.h"

#include <algorithm>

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

void FrameDrawing::Ray(QPoint from, QPoint to, int colour, bool hidden) const
{
    const int width = view.projector ? std::max(2, W(2)) : W(1);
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
