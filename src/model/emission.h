#pragma once
// The light that reaches the camera, in closed form: when and where a point of
// the moving object sent it, the direction it arrives from, and how a face's
// outline in the photograph bends and leans. Nothing here depends on how many
// rays the picture draws.
//
// Units as the scene's: c = 1, the camera at the origin, the photograph at
// t = 0, the object moving along +x with speed beta (either sign, |beta| < 1).
// A point is given by X, its x at the photograph, and rho, its distance from
// the flight line through the camera (in the plan its z).

namespace lumorra {

struct EmissionEvent {
    double time = 0;   // < 0
    double x = 0;
};

// The event at which the point sent the light that reaches the camera at the
// photograph: (X + beta t)^2 + rho^2 = t^2, t < 0, taken by the root that
// loses no digits for the sign of X beta (t = 0 for a point on the camera).
// Raises Error for |beta| >= 1.
EmissionEvent EmissionOf(double X, double rho, double beta);

// The apparent rotation of a small piece of a face, in degrees: theta' - theta,
// theta the angle between the flight and the light's direction as it reaches
// the camera, theta' the same angle relative to the object (aberrated when
// relativistic, the direction of n - beta x classically). Signed: >= 0 for
// beta > 0. Raises Error for a point on the camera (no direction).
double ApparentRotationDeg(double X, double rho, double beta, bool relativistic);

// A face across the flight in the photograph: the curve of its emission x
// over z, for a row at X from z1 (its first point) to z2 (its last).
struct FaceOutline {
    double bend = 0;       // the largest distance along x between the curve and its chord
    double shearDeg = 0;   // atan of the chord's dx/dz: > 0 when the end at larger z is ahead
};
FaceOutline FaceOutlineOf(double X, double z1, double z2, double beta);

} // namespace lumorra
