// The scene: derived quantities of the motion, the start time and time step,
// the light-ray table, and the world windows.

#include "model/scene.h"

#include "kernel/format.h"
#include "kernel/language.h"
#include "model/parametererror.h"
#include "model/questions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace lumorra {

void MakeVector(Vector& v, double x, double y, double z)
{
    v.X = x;
    v.Y = y;
    v.Z = z;
    v.Length = std::sqrt(x * x + y * y + z * z);
}

void ScaleVector(Vector& v, double f)
{
    v.Length *= f;
    v.X *= f;
    v.Y *= f;
    v.Z *= f;
    // A negative factor turns the direction round; the magnitude stays positive.
    v.Length = std::fabs(v.Length);
}

double EmissionXFor(double v, double oneMinusVSquared, double X, double z)
{
    const double g2 = 1.0 / oneMinusVSquared;
    const double g = std::sqrt(g2);
    return g2 * X - v * g * std::sqrt(g2 * X * X + z * z);
}

namespace {

// No drawing area is taller than this many pixels; the world window's scale
// must stay finite for every one.
constexpr double MaxViewPixels = 1 << 20;

// The values a ray table is built from.
struct RayInput {
    int rowCount, rayCount;
    double photoPosition, rowSpacing, objectLength, centreZ, velocity, oneMinusVSquared;
    bool simultaneous;
};

bool Finite(const Vector& v)
{
    return std::isfinite(v.Length) && std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// Direction towards the camera, or false when the point is the camera itself
// (or so close to it that the unit vector does not exist in doubles).
bool AimAtCamera(RayPoint& p)
{
    if (!(p.Position.Length > 0))
        return false;
    p.Direction = p.Position;
    ScaleVector(p.Direction, -1.0 / p.Direction.Length);
    return Finite(p.Direction);
}

enum class RayFault { None, OnCamera, TooLarge };

// Fills rows 1..rowCount, points 1..rayCount of table; on a fault the table is
// left partly filled.
RayFault ComputeRays(const RayInput& in, PointTableType& table)
{
    auto check = [](RayPoint& p) {
        if (!Finite(p.Position) || !std::isfinite(p.EmitTime))
            return RayFault::TooLarge;
        if (p.Position.Length == 0)
            return RayFault::OnCamera;
        return AimAtCamera(p) ? RayFault::None : RayFault::TooLarge;
    };

    for (int k = 1; k <= in.rowCount; ++k) {
        const double X = in.photoPosition - (k - 1) * in.rowSpacing;
        double z = in.objectLength / 2;
        for (int i = 1; i <= in.rayCount; ++i) {
            RayPoint& p = table[k][i];
            const double zp = z + in.centreZ;
            const double x = EmissionXFor(in.velocity, in.oneMinusVSquared, X, zp);
            MakeVector(p.Position, x, 0, zp);
            p.EmitTime = -p.Position.Length;
            if (const RayFault f = check(p); f != RayFault::None)
                return f;
            z = z - in.objectLength / (in.rayCount - 1);
        }
    }

    if (in.simultaneous) {
        // One common emission time: that of point rayCount div 2 of the front row.
        // Each row is then straight, at the place it has at that time.
        const RayPoint reference = table[1][in.rayCount / 2];
        for (int k = 1; k <= in.rowCount; ++k) {
            for (int i = 1; i <= in.rayCount; ++i) {
                RayPoint& p = table[k][i];
                p.EmitTime = reference.EmitTime;
                MakeVector(p.Position, reference.Position.X - (k - 1) * in.rowSpacing, 0, p.Position.Z);
                if (const RayFault f = check(p); f != RayFault::None)
                    return f;
            }
        }
    }
    return RayFault::None;
}

// A forward run never starts after its photograph: where the standard start
// (the rear row entering the world window) would come after the photo moment
// and after the first light left, the run starts with that light instead.
void StartNoLaterThanPhoto(const ParameterSet& p, SceneGeometry& s)
{
    const double earliest = EarliestEmission(p, s);
    if (!p.Forward || !(s.StartTime > 0 && s.StartTime > earliest))
        return;
    s.StartTime = earliest;
    s.TimeStep = StepToPhoto(earliest, p.PictureCount);
}

[[noreturn]] void Refuse(Question question, Language language, const char* german, const char* english)
{
    throw ParameterError({question, Say(language, german, english)});
}

// A backward run goes from the photograph back to its end time in about
// pictures steps: the span divided by them, grown by the last bits that
// rounding may have cut, so that frame pictures reaches the end time and the
// run has at most pictures + 1 frames. A step of 0 would never end.
double BackwardStep(double start, double end, int pictures, Language language)
{
    double step = (start - end) / pictures;
    for (int i = 0; i < 4 && start - double(pictures) * step > end; ++i)
        step = std::nextafter(step, std::numeric_limits<double>::infinity());
    if (!(step > 0) || !std::isfinite(step))
        Refuse(Question::Position, language, "Die Rückwärtsrechnung hat den Zeitschritt 0 und endet nie.",
               "The backward run has a time step of 0 and never ends.");
    return step;
}

} // namespace

SceneGeometry DeriveScene(const ParameterSet& p, Language language, const PointTableType& table)
{
    // Everything is checked before anything is derived further, so the first
    // problem named is the one of the earliest answer.
    if (std::vector<ParameterProblem> problems = SingleAnswerProblems(p, language); !problems.empty())
        throw ParameterError(std::move(problems.front()));

    // Numbers that overflow on the way name the answer that made them: a
    // speed so small that times overflow, or the larger of position and length.
    auto tooLarge = [language](Question question) {
        Refuse(question, language, "Mit diesen Werten entstehen zu große Zahlen.",
               "These values lead to numbers too large to compute.");
    };

    SceneGeometry s;
    s.PhotoTime = p.PhotoPosition / p.Velocity;
    s.OneMinusVSquared = 1 - p.Velocity * p.Velocity;
    s.RowSpacing = p.Relativistic ? BlockDepth * std::sqrt(s.OneMinusVSquared) : BlockDepth;
    s.PhotoPosition = p.Velocity * s.PhotoTime;
    // A head-on flight moves the centre straight at the camera; a pass flight
    // keeps it 1.25 lengths to the side.
    s.CentreZ = p.PassBy ? 1.25 * p.ObjectLength : 0;
    s.SceneTop = 0.6 * p.ObjectLength + s.CentreZ;
    s.SceneBottom = p.PassBy ? s.SceneTop - 2.2 * p.ObjectLength : s.SceneTop - 1.7 * p.ObjectLength;
    // Forward: the rear row enters at the left edge of the world window.
    s.StartTime = p.Forward ? ((p.RowCount - 1) * s.RowSpacing + WorldLeft) / p.Velocity - s.PhotoTime : 0.0;
    // Forward: from the front row's passage of the left edge to the photo, in
    // PictureCount steps; a backward run's step follows from its end time below.
    s.TimeStep = std::fabs((WorldLeft / p.Velocity - s.PhotoTime) / p.PictureCount);

    const Question larger =
        std::fabs(p.PhotoPosition) >= std::fabs(p.ObjectLength) ? Question::Position : Question::Length;
    if (!std::isfinite(s.PhotoTime) || !std::isfinite(s.PhotoPosition) || !(s.OneMinusVSquared > 0)
        || !std::isfinite(s.StartTime) || !std::isfinite(s.TimeStep))
        tooLarge(std::isfinite(WorldLeft / p.Velocity) ? larger : Question::Velocity);
    if (!std::isfinite(s.SceneTop) || !std::isfinite(s.SceneBottom) || !(s.SceneTop > s.SceneBottom)
        || !std::isfinite(MaxViewPixels / (s.SceneTop - s.SceneBottom)))
        tooLarge(Question::Length);

    s.PointTable = table;
    const RayInput in{p.RowCount, p.RayCount, s.PhotoPosition, s.RowSpacing, p.ObjectLength, s.CentreZ,
                      p.Velocity, s.OneMinusVSquared, p.Simultaneous};
    switch (ComputeRays(in, s.PointTable)) {
    case RayFault::None:
        break;
    case RayFault::OnCamera:
        Refuse(Question::Position, language, "Ein Punkt des Objektes sendet sein Licht genau am Ort der Kamera aus.",
               "A point of the object emits its light exactly at the camera.");
    case RayFault::TooLarge:
        tooLarge(larger);
    }
    s.PhotoTimeText = FormatReal(s.PhotoTime, {2, 1});
    s.EndTime = p.Forward ? 0.0 : s.PointTable[p.RowCount][1].EmitTime;
    if (!p.Forward)
        s.TimeStep = BackwardStep(s.StartTime, s.EndTime, p.PictureCount, language);
    StartNoLaterThanPhoto(p, s);
    return s;
}

double EarliestEmission(const ParameterSet& p, const SceneGeometry& scene)
{
    double earliest = 0;
    for (int r = 1; r <= p.RowCount; ++r)
        for (int i = 1; i <= p.RayCount; ++i)
            earliest = std::min(earliest, scene.PointTable[r][i].EmitTime);
    return earliest;
}

double StepToPhoto(double start, int pictures)
{
    return std::fabs(start / pictures);
}

double EntryTime(const ParameterSet& p, const SceneGeometry& scene, const WorldWindow& window)
{
    if (p.Velocity > 0)
        return ((p.RowCount - 1) * scene.RowSpacing + window.Left) / p.Velocity - scene.PhotoTime;
    return window.Right / p.Velocity - scene.PhotoTime;
}

RunTimeline TimelineOf(const ParameterSet& p, const SceneGeometry& scene)
{
    return RunTimeline(p.Forward, p.Simultaneous, scene.StartTime, scene.TimeStep, scene.EndTime);
}

WorldWindow StandardWindow(const SceneGeometry& scene)
{
    WorldWindow w;
    w.Bottom = scene.SceneBottom;
    w.Top = scene.SceneTop;
    return w;
}

double RoundStep(double x)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= x * (1 - 1e-12))
            return m * power;
    return 10 * power;
}

WorldWindow FittedWindow(const ParameterSet& p, const SceneGeometry& scene, double startTime, double endTime,
                         const PointTableType& other)
{
    const WorldWindow standard = StandardWindow(scene);
    double left = 0, right = 0, bottom = 0, top = 0;   // the camera
    const auto take = [&](double x, double z) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, z);
        top = std::max(top, z);
    };
    const double upper = scene.CentreZ + p.ObjectLength / 2, lower = scene.CentreZ - p.ObjectLength / 2;
    // At rest at the photo, and moving: its front at the run's first and last time.
    for (double front : {scene.PhotoPosition, (startTime + scene.PhotoTime) * p.Velocity,
                         (endTime + scene.PhotoTime) * p.Velocity}) {
        const double depth = front == scene.PhotoPosition ? BlockDepth : scene.RowSpacing;
        for (double x : {front, front - (p.RowCount - 1) * depth}) {
            take(x, upper);
            take(x, lower);
        }
    }
    for (const PointTableType* table : {&scene.PointTable, &other})
        for (int r = 1; r <= p.RowCount; ++r)
            for (int k = 1; k <= p.RayCount; ++k)
                take((*table)[r][k].Position.X, (*table)[r][k].Position.Z);

    WorldWindow w = standard;
    w.OneScale = true;
    if (left >= standard.Left && right <= standard.Right && bottom >= standard.Bottom && top <= standard.Top)
        return w;
    // A margin of a twentieth of the span on each side that had to grow.
    const double mx = (right - left) / 20, mz = (top - bottom) / 20;
    w.Left = std::min(standard.Left, left - mx);
    w.Right = std::max(standard.Right, right + mx);
    w.Bottom = std::min(standard.Bottom, bottom - mz);
    w.Top = std::max(standard.Top, top + mz);
    w.XStep = AxisStep(w.Right - w.Left);
    return w;
}

double AxisStep(double width)
{
    return RoundStep(width / (240.0 / 25.0));
}

WorldWindow OneScaleWindow(const WorldWindow& window, double pixelsX, double pixelsZ)
{
    if (!window.OneScale)
        return window;
    const double width = window.Right - window.Left, height = window.Top - window.Bottom;
    // An area or window without extent has no shape to keep: mapping it fails or shows nothing.
    if (!(pixelsX > 0) || !(pixelsZ > 0) || !(width > 0) || !(height > 0))
        return window;
    const double byX = pixelsX / width, byZ = pixelsZ / height;
    WorldWindow w = window;
    // The direction that sets the scale keeps its ends; the other widens about its middle.
    if (byX <= byZ) {
        const double middle = window.Bottom + height / 2, half = pixelsZ / byX / 2;
        w.Bottom = middle - half;
        w.Top = middle + half;
    } else {
        const double middle = window.Left + width / 2, half = pixelsX / byZ / 2;
        w.Left = middle - half;
        w.Right = middle + half;
    }
    w.XStep = AxisStep(w.Right - w.Left);
    if (!std::isfinite(w.Left) || !std::isfinite(w.Right) || !std::isfinite(w.Bottom) || !std::isfinite(w.Top))
        throw Error("The view at one scale is too large to draw");
    return w;
}

} // namespace lumorra
