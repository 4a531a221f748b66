// The scene: derived quantities of the motion, the mapping onto the surface,
// the start time and time step, and the light-ray table.
//
// Units: light travels one world unit per time unit; Velocity is a fraction
// of the speed of light. The camera stands at the origin, the object moves
// along +X, time 0 is the moment at which the camera takes the photo.

#include "simulation/simulation.h"

#include <cmath>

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

namespace {

using RayTable = std::array<std::array<RayPoint, MaxRays + 1>, 3>;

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

// A point at (X, z) at time 0 moving with speed v left its light at the time
// t_e < 0 with (X + v t_e)^2 + z^2 = t_e^2; this is the x of that event.
double EmissionXFor(double v, double oneMinusVSquared, double X, double z)
{
    const double g2 = 1.0 / oneMinusVSquared;
    const double g = std::sqrt(g2);
    return g2 * X - v * g * std::sqrt(g2 * X * X + z * z);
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

RayFault ComputeRays(const RayInput& in, RayTable& table)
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

} // namespace

double Simulation::EmissionX(double X, double z) const
{
    return EmissionXFor(Velocity, OneMinusVSquared, X, z);
}

void Simulation::BuildRays()
{
    RayTable table = PointTable;
    const RayInput in{RowCount, RayCount, PhotoPosition, RowSpacing, ObjectLength, CentreZ,
                      Velocity, OneMinusVSquared, Simultaneous};
    if (RowCount < 1 || RowCount > 2 || RayCount < 2 || RayCount > MaxRays)
        throw Error("BuildRays: row or ray count outside the point table");
    if (ComputeRays(in, table) != RayFault::None)
        throw Error("BuildRays: an emission point cannot be computed");
    PointTable = table;
}

void Simulation::PrepareScene()
{
    const bool english = K.Language == 2;
    auto fail = [english](const char* german, const char* englishText) {
        throw Error(english ? englishText : german);
    };

    // Everything is checked before anything is stored, so a refused parameter
    // set leaves the previous scene in force.
    if (RowCount != 1 && RowCount != 2)
        fail("Das Objekt muss ein Stab oder ein Quader sein.", "The object must be a stick or a block.");
    if (!std::isfinite(Velocity) || Velocity == 0)
        fail("Die Geschwindigkeit darf nicht 0 sein.", "The velocity must not be 0.");
    if (std::fabs(Velocity) >= 1)
        fail("Die Geschwindigkeit muss kleiner als die Lichtgeschwindigkeit sein (|v| < 1).",
             "The velocity must be less than the speed of light (|v| < 1).");
    if (!std::isfinite(ObjectLength) || ObjectLength <= 0)
        fail("Die Länge des Objektes muss größer als 0 sein.", "The length of the object must be greater than 0.");
    if (RayCount < 2)
        fail("Es müssen mindestens 2 Lichtstrahlen sein.", "There must be at least 2 light rays.");
    if (RayCount > MaxRays)
        fail("Es können höchstens 29 Lichtstrahlen gezeichnet werden.", "At most 29 light rays can be drawn.");
    if (PictureCount == 0)
        fail("Die Anzahl der Bilder darf nicht 0 sein.", "The number of pictures must not be 0.");
    if (!std::isfinite(PhotoPosition))
        fail("Der Ort des Objektes ist zu groß.", "The position of the object is too large.");

    auto tooLarge = [&fail] {
        fail("Mit diesen Werten entstehen zu große Zahlen.", "These values lead to numbers too large to compute.");
    };

    const double photoTime = PhotoPosition / Velocity;
    const double oneMinusVSquared = 1 - Velocity * Velocity;
    const double rowSpacing = Relativistic ? 20 * std::sqrt(oneMinusVSquared) : 20;
    // The position is derived anew from the time; it may differ from the typed one in its last bit.
    const double photoPosition = Velocity * photoTime;
    const double centreZ = PassBy ? 1.25 * ObjectLength : 0;
    const double sceneTop = 0.6 * ObjectLength + centreZ;
    const double sceneBottom = PassBy ? sceneTop - 2.2 * ObjectLength : sceneTop - 1.7 * ObjectLength;
    // The rear row enters at the left edge (x = -200) of the world window.
    const double startTime =
        Forward ? ((RowCount - 1) * rowSpacing - 200) / Velocity - photoTime : 0.0;
    // From the front row's passage of x = -200 to the photo, in PictureCount steps.
    const double timeStep = std::fabs((-200 / Velocity - photoTime) / PictureCount);

    const double viewHeight = double(K.ScreenHeight() - 50) - 50;
    if (!std::isfinite(photoTime) || !std::isfinite(photoPosition) || !(oneMinusVSquared > 0) ||
        !std::isfinite(sceneTop) || !std::isfinite(sceneBottom) || !(sceneTop > sceneBottom) ||
        !std::isfinite(viewHeight / (sceneTop - sceneBottom)) || !std::isfinite(startTime) ||
        !std::isfinite(timeStep))
        tooLarge();

    RayTable table = PointTable;
    const RayInput in{RowCount, RayCount, photoPosition, rowSpacing, ObjectLength, centreZ,
                      Velocity, oneMinusVSquared, Simultaneous};
    switch (ComputeRays(in, table)) {
    case RayFault::None:
        break;
    case RayFault::OnCamera:
        fail("Ein Punkt des Objektes sendet sein Licht genau am Ort der Kamera aus.",
             "A point of the object emits its light exactly at the camera.");
        break;
    case RayFault::TooLarge:
        tooLarge();
        break;
    }

    TimeDirection = Forward ? 1 : -1;
    PhotoTime = photoTime;
    OneMinusVSquared = oneMinusVSquared;
    RowSpacing = rowSpacing;
    PhotoPosition = photoPosition;
    K.ColorMode = 1;
    K.InitPalette();
    K.SetViewport(50, K.ScreenWidth() - 50, 50, K.ScreenHeight() - 50);
    CentreZ = centreZ;
    SceneTop = sceneTop;
    SceneBottom = sceneBottom;
    K.SetWorldWindow(-200, 40, SceneBottom, SceneTop);
    PointTable = table;
    PhotoTimeText = Kernel::FormatReal(PhotoTime, 2.1);
    SimTime = startTime;
    TimeStep = timeStep;
    // The new run's first frame waits its full pause.
    PaceMark.reset();
    K.SetBackColor(ColorBlack);
}

} // namespace lumorra
