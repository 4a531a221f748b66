// The other calculation's outline, for comparing the two on one picture.

#include "picture/comparison.h"

#include "kernel/language.h"
#include "picture/header.h"

#include <vector>

namespace lumorra {

namespace {

// Light cyan stands apart from both outline colours, and on a black and
// white surface it turns white where they turn black; dashed, it is told
// apart from them in either.
constexpr int ComparisonColour = ColorLightCyan;

// The pen's round cross section, reach pixels about its centre: a diamond of shifts.
std::vector<QPoint> PenOffsets(int reach)
{
    std::vector<QPoint> offsets{QPoint(0, 0)};
    for (int d = 1; d <= reach; ++d)
        for (int i = 0; i < d; ++i)
            for (const QPoint step : {QPoint(d - i, i), QPoint(-i, d - i), QPoint(i - d, -i), QPoint(i, i - d)})
                offsets.push_back(step);
    return offsets;
}

// The outline once, shifted by offset: one line per row, so the dashes run
// on across its many short pieces, and a block's two joins.
void DrawShiftedOutline(const FrameDrawing& f, QPoint offset)
{
    const ParameterSet& p = f.P();
    const PointTableType& other = f.run.OtherPoints();
    for (int r = 1; r <= p.RowCount; ++r) {
        std::vector<QPoint> line;
        for (int k = 1; k <= p.RayCount; ++k)
            line.push_back(f.Screen(other[r][k]) + offset);
        f.K.DrawPolyline(line, ComparisonColour);
    }
    if (p.RowCount == 2)
        for (int k : {1, p.RayCount}) {
            const QPoint a = f.Screen(other[1][k]) + offset, b = f.Screen(other[2][k]) + offset;
            f.K.DrawLine(a.x(), a.y(), b.x(), b.y(), ComparisonColour);
        }
}

} // namespace

void DrawComparisonOutline(const FrameDrawing& f)
{
    Kernel& K = f.K;
    // Thin dashed lines side by side, three pixels thick like the outline
    // (grown with the view).
    K.SetLineStyle(LineStyle::Dash);
    K.SetLineWidth(1);
    for (const QPoint offset : PenOffsets(f.W(3) / 2))
        DrawShiftedOutline(f, offset);
    K.SetLineStyle(LineStyle::Solid);
}

void DrawComparisonName(const FrameDrawing& f)
{
    Kernel& K = f.K;
    // Right-aligned below the header lines, in its own colour.
    const QString name = f.P().Relativistic ? Say(f.view.language, " klassisch ", " classical ")
                                            : Say(f.view.language, " relativistisch ", " relativistic ");
    K.SetTextAlign(AlignH::Right, AlignV::Bottom);
    K.TextAt(K.ScreenWidth(), HeaderBottom(K), name, ComparisonColour);
}

} // namespace lumorra
