// The ruler's reading of a mouse drag.

#include "picture/ruler.h"

#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "picture/look.h"

#include <algorithm>
#include <cmath>

namespace lumorra {

namespace {

// The world point of a pixel under a map (the inverse of the kernel's map).
QPointF WorldOf(QPoint p, const WorldMap& m)
{
    // Screen y grows downwards while world y grows upwards, so the vertical offset is subtracted
    // from the top edge.
    return {m.WorldXLeft() + (p.x() - m.ViewLeft()) / m.ScaleX(), m.WorldYTop() - (p.y() - m.ViewTop()) / m.ScaleY()};
}

} // namespace

std::optional<RulerReading> ReadRuler(QPoint from, QPoint to, const WorldMap& plan,
                                      const std::optional<SplitLayout>& layout)
{
    // A viewport without width or height leaves no usable scale for WorldOf to divide by.
    if (plan.ViewRight() == plan.ViewLeft() || plan.ViewBottom() == plan.ViewTop())
        return std::nullopt;
    // Without a layout this is false for both ends, so the whole drag reads as plan view.
    const auto inPanel = [&](QPoint p) { return layout && layout->panel.contains(p); };
    if (inPanel(from) != inPanel(to))
        return std::nullopt;
    RulerReading r;
    r.inDiagram = inPanel(from);
    // inDiagram can be true only when layout holds a value, which the dereference relies on.
    const WorldMap& m = r.inDiagram ? layout->diagram : plan;
    const QPointF a = WorldOf(from, m), b = WorldOf(to, m);
    r.dx = b.x() - a.x();
    if (r.inDiagram) {
        r.dt = b.y() - a.y();
        r.distance = std::fabs(r.dx);
    } else {
        r.dz = b.y() - a.y();
        r.distance = std::hypot(r.dx, r.dz);
    }
    return r;
}

QString RulerText(const RulerReading& r, Language language)
{
    // One decimal with a point, whatever the locale: dx = 3 and dz = 4 read as 5.0, 3.0 and 4.0.
    const auto num = [](double v) { return QString::number(v, 'f', 1); };
    if (r.inDiagram)
        return Say(language, " Lineal: \u0394x = %1 LE, \u0394t = %2 LE/c ", " ruler: \u0394x = %1 u, \u0394t = %2 u/c ")
            .arg(num(r.dx), num(r.dt));
    return Say(language, " Lineal: %1 LE (\u0394x = %2, \u0394z = %3) ", " ruler: %1 u (\u0394x = %2, \u0394z = %3) ")
        .arg(num(r.distance), num(r.dx), num(r.dz));
}

namespace {

// A bar across the line from a to b at a, half pixels to either side.
void EndBar(Kernel& k, QPoint a, QPoint b, int half)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), length = std::hypot(dx, dy);
    // A drag that has not moved has no direction, and dividing by its length would hand NaN to
    // lround.
    if (!(length > 0))
        return;
    // The line's normal, scaled to half: from (0, 0) to (30, 40) with half 5 the offset is (-4,
    // 3), so the bar runs from (4, -3) to (-4, 3).
    const int ox = int(std::lround(-dy / length * half)), oy = int(std::lround(dx / length * half));
    k.DrawLine(a.x() - ox, a.y() - oy, a.x() + ox, a.y() + oy, RulerColour);
}

} // namespace

void DrawRuler(Kernel& k, QPoint from, QPoint to, const QString& text)
{
    const StateGuard kept(k, StateGuard::Anchoring);
    k.SetLineStyle(LineStyle::Solid);
    k.SetLineWidth(ScaledPixels(1, k.LineScale()));
    k.DrawLine(from.x(), from.y(), to.x(), to.y(), RulerColour);
    const int half = ScaledPixels(5, k.LineScale());
    EndBar(k, from, to, half);
    EndBar(k, to, from, half);
    k.SetLineWidth(1);
    // Beside the end, on the side away from the line, inside the area.
    const int width = k.Surface() ? k.Surface()->textWidth(text) : 0, height = k.CharHeight();
    const int x = to.x() >= from.x() ? to.x() + half : to.x() - half - width;
    const int y = to.y() >= from.y() ? to.y() + half : to.y() - half - height;
    k.SetTextAlign(AlignH::Left, AlignV::Top);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; text
    // wider than the area then starts at its left edge.
    k.TextAt(std::clamp(x, 0, std::max(0, k.ScreenWidth() - width)),
             std::clamp(y, 0, std::max(0, k.ScreenHeight() - height)), text, RulerColour);
}

} // namespace lumorra
