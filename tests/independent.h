#pragma once
// Solutions of the light-delay physics written apart from the program, for its
// tests to check against: root finding instead of the program's closed forms,
// an explicit boost of the photon's four-momentum instead of the aberration
// formula, and a slab test in the camera's frame (the box moving) instead of
// the program's test in the object's frame. Nothing here includes the program.
//
// Units as the program's: c = 1, lengths in world units. The camera sits at
// the origin and takes its picture at t = 0; the object moves along +x with
// speed beta.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace independent {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline double Norm(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline Vec3 Scaled(Vec3 v, double f) { return {v.x * f, v.y * f, v.z * f}; }

// The t < 0 at which a point that is at (x0, y, z) at t = 0 must send light to
// reach the camera at t = 0: (x0 + beta t)^2 + y^2 + z^2 = t^2. The light's
// path length minus its travel time grows monotonically as t falls, so
// bisection on [-T, 0] finds it to the last bits.
inline double EmissionTime(double x0, double y, double z, double beta)
{
    const auto gap = [&](double t) {  // distance to the camera minus light's travel time
        const double x = x0 + beta * t;
        return std::sqrt(x * x + y * y + z * z) + t;
    };
    double hi = 0, lo = -1;
    while (gap(lo) > 0)
        lo *= 2;
    for (int i = 0; i < 400 && hi - lo > 0; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi)
            break;
        (gap(mid) > 0 ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

// The emission point of that light, in the camera's frame.
inline Vec3 EmissionPoint(double x0, double y, double z, double beta)
{
    return {x0 + beta * EmissionTime(x0, y, z, beta), y, z};
}

// The direction the light travels, from the emission point to the camera.
inline Vec3 TravelDirection(Vec3 emission) { return Scaled(emission, -1 / Norm(emission)); }

// The photon's four-momentum (1, n) boosted into the frame moving with beta
// along +x, by the boost matrix itself: its spatial part, and its energy
// (the frequency in the object's frame per unit frequency in the camera's).
struct Boosted {
    Vec3 direction;   // unit
    double energy = 0;
};
inline Boosted BoostPhoton(Vec3 n, double beta)
{
    const double g = 1 / std::sqrt(1 - beta * beta);
    const std::array<std::array<double, 4>, 4> L = {{{g, -g * beta, 0, 0}, {-g * beta, g, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const std::array<double, 4> k = {1, n.x, n.y, n.z};
    std::array<double, 4> kp{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            kp[r] += L[r][c] * k[c];
    const Vec3 p{kp[1], kp[2], kp[3]};
    return {Scaled(p, 1 / Norm(p)), kp[0]};
}

// Classically light keeps its velocity n in the camera's frame; relative to
// the object it moves with n - beta x.
inline Vec3 GalileanDirection(Vec3 n, double beta)
{
    const Vec3 r{n.x - beta, n.y, n.z};
    return Scaled(r, 1 / Norm(r));
}

// Angle between +x and a direction, in degrees.
inline double AngleToFlight(Vec3 d) { return std::acos(std::clamp(d.x / Norm(d), -1.0, 1.0)) * 180 / M_PI; }

// Observed over emitted frequency: relativistically the inverse of the
// boosted energy; classically (the medium-free "source moving" formula)
// 1 / (1 - beta cos theta).
inline double DopplerFactor(Vec3 n, double beta, bool relativistic)
{
    if (relativistic)
        return 1 / BoostPhoton(n, beta).energy;
    return 1 / (1 - beta * n.x / Norm(n));
}

// A box moving along +x: at time t it spans x in [front + beta t - depth,
// front + beta t] (depth as the camera's frame measures it), y in [y0, y1], z in [z0, z1].
struct MovingBox {
    double front = 0, depth = 0, beta = 0;
    double y0 = 0, y1 = 0, z0 = 0, z1 = 0;
};

// Whether the light from the emission event (t_e, e) to the camera at (0, 0)
// passes through the box's interior on its way: the path is e (1 - s) at time
// t_e (1 - s) for s in (0, 1]; each of the box's faces bounds s linearly, so
// the s inside the box form one interval, found exactly. The first stretch of
// the path (s below slack) is left out: the light starts on the box's surface.
inline bool Blocked(const MovingBox& b, Vec3 e, double te, double slack = 1e-9)
{
    double lo = slack, hi = 1;
    // a + k s strictly between lower and upper, for s in (lo, hi)
    const auto keep = [&](double a, double k, double lower, double upper) {
        if (k == 0) {
            if (!(a > lower && a < upper))
                hi = lo;
            return;
        }
        double s1 = (lower - a) / k, s2 = (upper - a) / k;
        if (s1 > s2)
            std::swap(s1, s2);
        lo = std::max(lo, s1);
        hi = std::min(hi, s2);
    };
    // x relative to the box's front: e.x (1 - s) - front - beta te (1 - s)
    const double a = e.x - b.front - b.beta * te, k = -(e.x - b.beta * te);
    keep(a, k, -b.depth, 0);
    keep(e.y, -e.y, b.y0, b.y1);
    keep(e.z, -e.z, b.z0, b.z1);
    return hi > lo + slack;
}

// The light that reaches the camera at t = 0 from direction d (unit, into
// the scene) left the event (-s, s d). It left the box at the smallest s > 0
// at which that event lies in it (closed): each of the box's extents bounds s
// linearly, the box taken in the camera's frame at the event's time. NaN
// when the light misses the box.
inline double FirstHit(const MovingBox& b, Vec3 d)
{
    double lo = 0, hi = std::numeric_limits<double>::infinity();
    // lower <= s k <= upper
    const auto keep = [&](double k, double lower, double upper) {
        if (k == 0) {
            if (!(lower <= 0 && 0 <= upper))
                hi = -1;
            return;
        }
        const double s1 = lower / k, s2 = upper / k;
        lo = std::max(lo, std::min(s1, s2));
        hi = std::min(hi, std::max(s1, s2));
    };
    // x: front - beta s - depth <= s d.x <= front - beta s
    keep(d.x + b.beta, b.front - b.depth, b.front);
    keep(d.y, b.y0, b.y1);
    keep(d.z, b.z0, b.z1);
    return lo <= hi && lo > 0 ? lo : std::numeric_limits<double>::quiet_NaN();
}

} // namespace independent
