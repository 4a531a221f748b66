// The emission curve in closed form.

#include "model/emission.h"

#include "kernel/error.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumorra {

EmissionEvent EmissionOf(double X, double rho, double beta)
{
    const double k = 1 - beta * beta;
    if (!(k > 0))
        throw Error("The emission of light needs a speed below that of light");
    const double root = std::sqrt(X * X + k * rho * rho);
    // Of the two forms of the same root, the one without a difference of
    // nearly equal numbers.
    const double t = X * beta > 0 ? -(X * X + rho * rho) / (X * beta + root) : (X * beta - root) / k;
    // t = 0 only for a point on the camera at the photograph.
    if (!(t <= 0))
        throw Error("The emission of light could not be computed");
    return {t, X + beta * t};
}

double ApparentRotationDeg(double X, double rho, double beta, bool relativistic)
{
    const EmissionEvent e = EmissionOf(X, rho, beta);
    if (!(e.time < 0))
        throw Error("Light from the camera's own place has no direction");
    // The light travels from the emission point to the camera: n = -P / |P|, |P| = -t.
    const double cosTheta = e.x / e.time, sinTheta = std::fabs(rho / e.time);
    const double theta = std::atan2(sinTheta, cosTheta);
    // Relative to the object: cos' = (cos - b) / (1 - b cos) and sin' = sin / (g (1 - b cos))
    // relativistically, the direction of n - b x classically; both share the
    // positive factor that atan2 leaves out.
    const double across = relativistic ? sinTheta * std::sqrt(1 - beta * beta) : sinTheta;
    const double thetaObject = std::atan2(across, cosTheta - beta);
    return (thetaObject - theta) * 180 / std::numbers::pi;
}

namespace {

// The largest distance along x between x_e(z) and its chord from z1 to z2:
// where the curve's slope equals the chord's, -b z / sqrt(X^2 + z^2 / g^2) = s.
double BendOf(double X, double z1, double z2, double beta, double slope)
{
    const double x1 = EmissionOf(X, z1, beta).x;
    const double inverseG2 = 1 - beta * beta;
    const double room = beta * beta - slope * slope * inverseG2;
    if (!(room > 0))
        throw Error("The chord of a face is steeper than its emission curve");
    const double zStar = -std::copysign(1.0, beta) * slope * std::fabs(X) / std::sqrt(room);
    if (zStar < std::min(z1, z2) || zStar > std::max(z1, z2))
        return 0;
    const double chord = x1 + slope * (zStar - z1);
    return std::fabs(EmissionOf(X, zStar, beta).x - chord);
}

} // namespace

FaceOutline FaceOutlineOf(double X, double z1, double z2, double beta)
{
    if (!(z1 != z2))
        throw Error("A face without extent has no outline");
    const double slope = (EmissionOf(X, z2, beta).x - EmissionOf(X, z1, beta).x) / (z2 - z1);
    FaceOutline f;
    f.bend = BendOf(X, z1, z2, beta, slope);
    f.shearDeg = std::atan(slope) * 180 / std::numbers::pi;
    return f;
}

} // namespace lumorra
