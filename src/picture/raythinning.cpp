#include "picture/raythinning.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumorra {

namespace {

// The angle between two directions, from 0 to pi.
double Between(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 2 * std::numbers::pi);
    return std::min(d, 2 * std::numbers::pi - d);
}

// The largest power of two that divides i (i > 0).
int Stride(int i)
{
    return i & -i;
}

} // namespace

std::vector<double> ThinningRadii(const std::vector<double>& directions, double gap)
{
    const int n = int(directions.size());
    std::vector<double> radii(directions.size(), 0.0);
    for (int i = 1; i < n - 1; ++i) {
        // Its neighbours among the rays that go on further: those a stride away.
        const int s = Stride(i);
        const double nearest = std::min(Between(directions[std::size_t(i)], directions[std::size_t(i - s)]),
                                        Between(directions[std::size_t(i)], directions[std::size_t(std::min(i + s, n - 1))]));
        // Rays on the same line cover each other whatever is done.
        if (nearest <= 0)
            continue;
        radii[std::size_t(i)] = nearest >= std::numbers::pi / 2 ? gap : gap / std::sin(nearest);
    }
    return radii;
}

std::optional<std::pair<QPoint, QPoint>> OutsideRadius(QPoint a, QPoint b, QPoint centre, double radius)
{
    if (radius <= 0)
        return std::pair{a, b};
    const auto distance = [&](QPoint p) { return std::hypot(double(p.x() - centre.x()), double(p.y() - centre.y())); };
    const double da = distance(a), db = distance(b);
    if (da < radius && db < radius)
        return std::nullopt;
    if (da >= radius && db >= radius)
        return std::pair{a, b};
    // One end lies inside: it moves out along its own line from the centre.
    QPoint& inner = da < radius ? a : b;
    const QPoint outer = da < radius ? b : a;
    const double d = distance(outer);
    inner = centre + QPoint(int(std::lround((outer.x() - centre.x()) * radius / d)),
                            int(std::lround((outer.y() - centre.y()) * radius / d)));
    return std::pair{a, b};
}

} // namespace lumorra
