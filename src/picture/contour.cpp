// The outline of the picture through the emission points, split at the
// camera plane, the comparison outline, and the axes of the finished picture.

#include "picture/framedrawing.h"

#include "kernel/format.h"
#include "kernel/language.h"
#include "kernel/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumorra {

QPoint DrawContourSegment(Kernel& K, QPoint from, QPoint to, int colour, bool passBy, int cameraX)
{
    const int far = passBy ? colour : ColorRed;
    const int x0 = from.x(), y0 = from.y(), x = to.x(), y = to.y();
    // The side of each end is judged by its world x, taken back from its screen column.
    const double a = K.ScreenToWorldX(x0);
    const double b = K.ScreenToWorldX(x);
    if (a < 0 && b < 0) {
        K.DrawLine(x0, y0, x, y, colour);
    } else if (a > 0 && b > 0) {
        K.DrawLine(x0, y0, x, y, far);
    } else if (x == x0) {
        // Both ends on the camera column: no crossing point to split at.
        K.DrawLine(x0, y0, x, y, colour);
    } else {
        // Differences in 64 bits: far points are clamped to 2147483647 by the map.
        const double dy = double(std::int64_t(y) - y0);
        const double dx = double(std::int64_t(x) - x0);
        const double dc = double(std::int64_t(cameraX) - x0);
        // Rounded to nearest, a half to the even neighbour (the default rounding mode).
        const double ycReal = y0 + std::nearbyint(dy / dx * dc);
        const int yc = SaturatedInt(ycReal);
        if (a < 0) {
            K.DrawLine(x0, y0, cameraX, yc, colour);
            K.DrawLine(cameraX, yc, x, y, far);
        } else {
            K.DrawLine(x0, y0, cameraX, yc, far);
            K.DrawLine(cameraX, yc, x, y, colour);
        }
    }
    return to;
}

void FrameDrawing::RowContour(int row) const
{
    QPoint start = Screen(Point(row, 1));
    for (int k = 2; k <= P().RayCount; ++k)
        start = Segment(start, Screen(Point(row, k)), ColorLightRed);
}

void FrameDrawing::BlockJoins() const
{
    for (int k : {1, P().RayCount})
        Segment(Screen(Point(1, k)), Screen(Point(2, k)), ColorLightRed);
}

void FrameDrawing::PictureAxes() const
{
    const WorldWindow& w = run.View(view.fitted);
    // Dark grey labels vanish on a projector's screen: there they are light grey.
    const int labels = view.projector ? ColorLightGray : ColorDarkGray;
    if (!w.OneScale) {
        double xStep = w.XStep;
        if (K.World().WorldXRight() - K.World().WorldXLeft() > w.Right - w.Left) {
            // The diagram beneath widened x to its time's scale, packing the
            // world's ticks together. Every second tick is labelled: labels
            // two spaces apart, and the first of them a space clear of the z
            // labels (three characters left of ticks at most 10 pixels long).
            // Where that leaves none, the diagram's axis on the same x scale
            // below names the positions.
            const NumberFormat format{2, 0};
            const double chars = double(std::max(FormatReal(w.Left, format).trimmed().size(),
                                                 FormatReal(w.Right, format).trimmed().size()));
            const double apart = (chars + 2) * K.CharWidth();
            const double clearOfZ = (chars / 2 + 4) * K.CharWidth() + 20;
            const double pixelsPerUnit = (K.World().ViewRight() - K.World().ViewLeft())
                                         / (K.World().WorldXRight() - K.World().WorldXLeft());
            xStep = std::max(xStep, RoundStep(std::max(apart, clearOfZ) / 2 / pixelsPerUnit));
        }
        K.DrawXAxis(QString(), ColorDarkGray, labels, 0, 0, w.Left, w.Right, xStep, NumberFormat{2, 0});
        K.DrawYAxis(QString(), ColorDarkGray, labels, 0, 0, w.Bottom, w.Top, P().ObjectLength / 8, NumberFormat{1, 0});
        return;
    }
    // At one scale the window was widened to the area: the axes span what is
    // shown, and the z ticks, eighths of the object's length doubled as
    // needed, stay no closer than a quarter of the x ticks.
    const double xStep = AxisStep(K.World().WorldXRight() - K.World().WorldXLeft());
    double zStep = P().ObjectLength / 8;
    while (zStep < xStep / 4)
        zStep *= 2;
    const WorldMap& shown = K.World();
    K.DrawXAxis(QString(), ColorDarkGray, labels, 0, 0, shown.WorldXLeft(), shown.WorldXRight(), xStep, NumberFormat{2, 0});
    K.DrawYAxis(QString(), ColorDarkGray, labels, 0, 0, shown.WorldYBottom(), shown.WorldYTop(), zStep, NumberFormat{1, 0});
}

void FrameDrawing::OutlineOverLabels() const
{
    if (!view.blackWhite)
        return;
    K.SetLineWidth(OutlineWidth());
    for (int r = 1; r <= P().RowCount; ++r)
        RowContour(r);
    if (P().RowCount == 2)
        BlockJoins();
    K.SetLineWidth(W(1));
}

void FrameDrawing::Comparison() const
{
    // Light cyan stands apart from both outline colours, and on a black and
    // white surface it turns white where they turn black; dashed, it is told
    // apart from them in either. Drawn as one line per row, so the dashes run
    // on across its many short pieces, three pixels thick like the outline.
    const int colour = ColorLightCyan;
    const ParameterSet& p = P();
    const PointTableType& other = run.OtherPoints();
    K.SetLineStyle(LineStyle::Dash);
    K.SetLineWidth(1);
    // The pen's round cross section, grown with the view: a diamond of shifts.
    const int reach = W(3) / 2;
    std::vector<QPoint> offsets{QPoint(0, 0)};
    for (int d = 1; d <= reach; ++d)
        for (int i = 0; i < d; ++i)
            for (const QPoint step : {QPoint(d - i, i), QPoint(-i, d - i), QPoint(i - d, -i), QPoint(i, i - d)})
                offsets.push_back(step);
    for (const QPoint offset : offsets) {
        for (int r = 1; r <= p.RowCount; ++r) {
            std::vector<QPoint> line;
            for (int k = 1; k <= p.RayCount; ++k)
                line.push_back(Screen(other[r][k]) + offset);
            K.DrawPolyline(line, colour);
        }
        if (p.RowCount == 2)
            for (int k : {1, p.RayCount}) {
                const QPoint a = Screen(other[1][k]) + offset, b = Screen(other[2][k]) + offset;
                K.DrawLine(a.x(), a.y(), b.x(), b.y(), colour);
            }
    }
    K.SetLineStyle(LineStyle::Solid);

    // Its name, right-aligned below the header lines, in its own colour.
    const QString name = p.Relativistic ? Say(view.language, " klassisch ", " classical ")
                                        : Say(view.language, " relativistisch ", " relativistic ");
    K.SetTextAlign(AlignH::Right, AlignV::Bottom);
    K.TextAt(K.ScreenWidth(), HeaderBottom(K), name, colour);
}

} // namespace lumorra
