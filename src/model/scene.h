#pragma once
// The scene of a run, derived from its parameter set alone: the quantities of
// the motion, the world window, the start time and time step, and the light
// rays. Pure computation: no surface, no window.
//
// Units: light travels one world unit per time unit; a velocity is a fraction
// of the speed of light. The camera stands at the origin, the object moves
// along +X, time 0 is the moment at which the camera takes the photo.

#include "kernel/language.h"
#include "model/parameterset.h"
#include "model/timeline.h"

#include <QString>
#include <array>

namespace lumorra {

// The world window: x from WorldLeft to WorldRight, drawn inside a margin of
// ViewMargin pixels on every side of the drawing area.
constexpr double WorldLeft = -200;
constexpr double WorldRight = 40;
constexpr int ViewMargin = 50;
// The depth of a block at rest (the distance between its rows), world units.
constexpr double BlockDepth = 20;

struct Vector {
    double Length = 0, X = 0, Y = 0, Z = 0;
};
// v := (x, y, z) with its length.
void MakeVector(Vector& v, double x, double y, double z);
// All four fields times f; the length stays positive.
void ScaleVector(Vector& v, double f);

// One drawn point of the object and its light ray.
struct RayPoint {
    Vector Position;    // where the point emits; Length = distance to the camera
    Vector Direction;   // unit vector from there towards the camera
    double EmitTime = 0;
};

// PointTable[row][point], both counted from 1 (index 0 unused).
using PointTableType = std::array<std::array<RayPoint, MaxRays + 1>, 3>;

// x of the emission point of a point that is at (X, z) at time 0 and moves
// with speed v: the light leaves at t_e < 0 with (X + v t_e)^2 + z^2 = t_e^2,
// so x_e = g2 X - v g sqrt(g2 X^2 + z^2) with g2 = 1/(1 - v^2) = g^2.
double EmissionXFor(double velocity, double oneMinusVSquared, double X, double z);

struct SceneGeometry {
    double OneMinusVSquared = 0;
    double PhotoTime = 0;      // PhotoPosition / Velocity
    double PhotoPosition = 0;  // Velocity * PhotoTime: may differ from the typed value in its last bit
    double RowSpacing = BlockDepth;
    double CentreZ = 0;
    double SceneTop = 0, SceneBottom = 0;
    // SimTime of the first frame. Forward: the rear row enters the standard
    // window, but never after the photo moment (then the earliest emission).
    double StartTime = 0;
    double TimeStep = 0;       // always >= 0
    PointTableType PointTable{};
    QString PhotoTimeText;
    // When the finished picture stands: 0 forward, the emission of the last
    // row's first point backward.
    double EndTime = 0;
};

// The part of the world shown on the drawing area, and the tick step of the
// finished picture's horizontal axis. A window with OneScale is what must be
// seen: mapped onto an area, it widens in x or z (OneScaleWindow) so that a
// world unit is as many pixels across as up; without, it is stretched to the
// area's shape.
struct WorldWindow {
    double Left = WorldLeft, Right = WorldRight, Bottom = 0, Top = 0;
    double XStep = 25;
    bool OneScale = false;
};

// The fixed window of a scene: x from WorldLeft to WorldRight, z over the scene.
WorldWindow StandardWindow(const SceneGeometry& scene);
// An axis step: 1, 2, 2.5 or 5 times a power of ten, the nearest at or above x (x > 0).
double RoundStep(double x);
// The round step of a horizontal axis width world units long: about as many
// ticks as the standard 240 wide window has with its step of 25.
double AxisStep(double width);
// window as shown on pixelsX by pixelsZ pixels: itself without OneScale;
// with it, the scale at which all of it fits, the direction with room to
// spare widened about its middle, and the axis step of the new width. An
// area or a window without extent gives window itself. Raises Error where
// the widened window is too large for doubles.
WorldWindow OneScaleWindow(const WorldWindow& window, double pixelsX, double pixelsZ);

// The standard window widened, where needed, so that the object (at rest at
// the photo and moving over the whole run, from startTime to endTime), the
// camera and every emission point fit inside it with a margin; shown at one
// scale for x and z (OneScale). The emission points of other (the other
// calculation's) count too, so that showing its outline does not move the
// view.
WorldWindow FittedWindow(const ParameterSet& p, const SceneGeometry& scene, double startTime, double endTime,
                         const PointTableType& other);

// The scene of p. Raises ParameterError (parametererror.h, texts in language)
// for a set that CheckParameters refuses: first the problem of the earliest
// answer on its own (SingleAnswerProblems, questions.h), then those of
// answers together. Rows 1..RowCount and points 1..RayCount of the
// point table are filled; the rest stay as in table.
SceneGeometry DeriveScene(const ParameterSet& p, Language language, const PointTableType& table = {});

// The time the first light of scene leaves (its earliest emission), always < 0.
double EarliestEmission(const ParameterSet& p, const SceneGeometry& scene);
// A forward run's time step from start to the photo moment in about pictures frames.
double StepToPhoto(double start, int pictures);
// When the whole object has come into window: the rear row at its left edge,
// or, moving towards -x, the front row at its right edge.
double EntryTime(const ParameterSet& p, const SceneGeometry& scene, const WorldWindow& window);

// The timeline of the run of p, whose scene is scene.
RunTimeline TimelineOf(const ParameterSet& p, const SceneGeometry& scene);

} // namespace lumorra
