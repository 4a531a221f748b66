// The ruler's reading of a mouse drag.

#include "picture/ruler.h"

#include "kernel/language.h"

#include <cmath>

namespace lumorra {

namespace {

// The world point of a pixel under a map (the inverse of the kernel's map).
QPointF WorldOf(QPoint p, const WorldMap& m)
{
    return {m.WorldXLeft() + (p.x() - m.ViewLeft()) / m.ScaleX(), m.WorldYTop() - (p.y() - m.ViewTop()) / m.ScaleY()};
}

} // namespace

std::optional<RulerReading> ReadRuler(QPoint from, QPoint to, const WorldMap& plan,
                                      const std::optional<SplitLayout>& layout)
{
    if (plan.ViewRight() == plan.ViewLeft() || plan.ViewBottom() == plan.ViewTop())
        return std::nullopt;
    const auto inPanel = [&](QPoint p) { return layout && layout->panel.contains(p); };
    if (inPanel(from) != inPanel(to))
        return std::nullopt;
    RulerReading r;
    r.inDiagram = inPanel(from);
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
    const auto num = [](double v) { return QString::number(v, 'f', 1); };
    if (r.inDiagram)
        return Say(language, " Lineal: \u0394x = %1 LE, \u0394t = %2 LE/c ", " ruler: \u0394x = %1 u, \u0394t = %2 u/c ")
            .arg(num(r.dx), num(r.dt));
    return Say(language, " Lineal: %1 LE (\u0394x = %2, \u0394z = %3) ", " ruler: %1 u (\u0394x = %2, \u0394z = %3) ")
        .arg(num(r.distance), num(r.dx), num(r.dz));
}

} // namespace lumorra
