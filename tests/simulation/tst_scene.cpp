// The light-ray model, checked against an independent solution of the light
// delay: a point at (X, z) at time 0 moving with speed v emits at the t < 0
// with (X + v t)^2 + z^2 = t^2, found here by bisection.

#include "../independent.h"
#include "simrig.h"

#include <QtTest>
#include <cmath>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// Solves for the emission time by bracketing and halving, so that it shares no formula with the
// code under test. It needs a speed below 1: the t squared term is then negative, and as f(0) is
// not negative there is a single root at or before 0. For X = -15, z = 8.333 and v = 0.8 the root
// is -77.254.
double SolveEmitTime(double X, double z, double v)
{
    // Positive while the light has had less time than the distance needs, negative once t lies
    // further back than the emission.
    auto f = [&](double t) {
        const double x = X + v * t;
        return x * x + z * z - t * t;
    };
    double lo = -1, hi = 0;   // f(0) >= 0; f falls without bound for t -> -inf
    // Doubling moves the lower end out until f is no longer positive there, which brackets the
    // root. In the example above it stops at -128, since f(-64) is still about 356.
    while (f(lo) > 0)
        lo *= 2;
    // A positive f at the middle means the root lies further back, so the upper end moves;
    // otherwise the lower end does. The fixed 200 halvings go well past the precision of a double,
    // so no stopping tolerance has to be chosen.
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

// The tolerance is relative to b when b is larger than 1 in size and absolute below that, so an
// expected value of 0 can still be matched. Pass the expected value second, since it sets the
// scale: for b = -77 the default allows about 7.7e-8.
bool Near(double a, double b, double tol = 1e-9)
{
    return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b));
}

} // namespace

// Qt Test runs the private slots one by one, and a slot whose name ends in _data fills the table
// for the slot it is named after, which then runs once per row. A renamed test therefore needs its
// _data slot renamed with it. Tests that drive the simulation build their own Rig, so no run
// carries over into the next test.
class TestScene : public QObject {
    Q_OBJECT

private slots:
    void defaultAnswers();
    void defaultAnswersWithoutSimultaneousEmission();
    void relativisticBlock();
    void emissionMatchesLightDelay_data();
    void emissionMatchesLightDelay();
    void simultaneousEmission_data();
    void simultaneousEmission();
    void emissionOnTheAxis();
    void startAndStep_data();
    void startAndStep();
    void forwardStart_data();
    void forwardStart();
    void vectors();
    void preparedOnce_data();
    void preparedOnce();
};

// Pins the scene for the default answers to literal numbers, so that a changed default or formula
// shows up here even where the tests that compute their expectations would move along with it.
void TestScene::defaultAnswers()
{
    Rig rig;
    rig.Scene();
    const SceneGeometry& s = rig.SceneOf();
    // The photo position over the speed: -15 / 0.8.
    QCOMPARE(s.PhotoTime, -18.75);
    QCOMPARE(s.RowSpacing, 20.0);
    QCOMPARE(s.CentreZ, 0.0);
    QCOMPARE(s.SceneTop, 60.0);
    QCOMPARE(s.SceneBottom, -110.0);
    // The run starts when the row stands at x = -200, which is (-200 + 15) / 0.8 = -231.25. The
    // 100 pictures then give the step of 2.3125.
    QCOMPARE(rig.sim.SimTime(), -231.25);
    QCOMPARE(s.TimeStep, 2.3125);
    QCOMPARE(s.PhotoTimeText, QStringLiteral("-18.8"));
    // With simultaneous emission all 13 points share one time and one x, namely -15 + 0.8 *
    // -77.254 = -76.803. The expected numbers carry three decimals, hence the tolerance of 1e-3.
    for (int i = 1; i <= 13; ++i) {
        QVERIFY2(std::fabs(s.PointTable[1][i].EmitTime - -77.254) < 1e-3, qPrintable(QString::number(i)));
        QVERIFY(std::fabs(s.PointTable[1][i].Position.X - -76.803) < 1e-3);
    }
    // Point 6 lies five of the twelve gaps below the top end: 50 - 5 * 100 / 12 = 8.333.
    QVERIFY(std::fabs(s.PointTable[1][6].Position.Z - 8.333) < 1e-3);
    // The mapping: world x -200..40 and z -110..60 fill the drawing area less 50 pixels.
    QCOMPARE(rig.K.WorldToScreenX(-200), 50);
    QCOMPARE(rig.K.WorldToScreenX(40), 750);
    // Screen y grows downwards, so the top of the world maps to the smaller pixel number.
    QCOMPARE(rig.K.WorldToScreenY(60), 50);
    QCOMPARE(rig.K.WorldToScreenY(-110), 550);
    QCOMPARE(rig.K.BackColor(), ColorBlack);
    QCOMPARE(rig.K.ColorMode(), 1);
}

// Without simultaneous emission the points lie on a curve: the ends are further from the camera
// than the middle, so their light has to leave earlier, when the row was further left.
void TestScene::defaultAnswersWithoutSimultaneousEmission()
{
    Rig rig;
    rig.Scene({.Simultaneous = false});
    const auto& row = rig.SceneOf().PointTable[1];
    // The two ends, at z = 50 and z = -50, are mirror images about the axis and so must agree in
    // both time and x.
    for (int i : {1, 13}) {
        QVERIFY(std::fabs(row[i].Position.X - -116.202) < 1e-3);
        QVERIFY(std::fabs(row[i].EmitTime - -126.503) < 1e-3);
    }
    // Point 7 lies on the axis, where the delay has a simple solution: t = -15 / (1 - 0.8) = -75,
    // and x = -15 + 0.8 * -75 = -75.
    QVERIFY(std::fabs(row[7].Position.X - -75) < 1e-9);
    QVERIFY(std::fabs(row[7].EmitTime - -75) < 1e-9);
}

void TestScene::relativisticBlock()
{
    Rig rig;
    rig.Scene({.RowCount = 2, .Simultaneous = false, .Relativistic = true});
    const SceneGeometry& s = rig.SceneOf();
    // The gap of 20 is contracted by sqrt(1 - 0.8 * 0.8) = 0.6.
    QVERIFY(std::fabs(s.RowSpacing - 12) < 1e-12);
    // The start waits for the rear row to reach x = -200, so the contracted gap enters it: (-200 +
    // 12 + 15) / 0.8 = -216.25.
    QVERIFY(std::fabs(rig.sim.SimTime() - -216.25) < 1e-12);
    // Row 2 stands RowSpacing behind row 1.
    const double X2 = s.PhotoPosition - s.RowSpacing;
    const double t = SolveEmitTime(X2, 50, 0.8);
    QVERIFY(Near(rig.Point(2, 1).EmitTime, t));
    QVERIFY(Near(rig.Point(2, 1).Position.X, X2 + 0.8 * t));
}

// The centre is written out as an expected value and is not passed to the scene. In the pass-by
// rows it is 1.25 times the length, for example 125 for a length of 100.
void TestScene::emissionMatchesLightDelay_data()
{
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("rays");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<double>("centre");
    QTest::newRow("head-on, defaults") << 0.8 << -15.0 << 100.0 << 13 << 1 << false << false << 0.0;
    QTest::newRow("pass-by") << 0.8 << -15.0 << 100.0 << 13 << 1 << true << false << 125.0;
    QTest::newRow("classical block") << 0.6 << -40.0 << 60.0 << 7 << 2 << false << false << 0.0;
    QTest::newRow("relativistic block, pass-by") << 0.8 << 10.0 << 80.0 << 9 << 2 << true << true << 100.0;
    QTest::newRow("front beyond the camera") << 0.5 << 30.0 << 100.0 << 12 << 1 << false << false << 0.0;
    QTest::newRow("slow") << 0.1 << -100.0 << 50.0 << 5 << 1 << false << false << 0.0;
    // Near light speed 1 - v * v shrinks to 0.0199, so this row puts the most strain on the
    // precision of the closed solution.
    QTest::newRow("nearly light speed") << 0.99 << -50.0 << 100.0 << 29 << 2 << false << true << 0.0;
    QTest::newRow("short, beyond the camera") << 0.5 << 20.0 << 40.0 << 3 << 1 << false << false << 0.0;
    QTest::newRow("two rays") << 0.3 << -60.0 << 20.0 << 2 << 1 << true << false << 25.0;
}

// Checks position, time and direction of each point against the bisection, then against the
// geometry: the light must travel at speed 1 straight to the camera at the origin.
void TestScene::emissionMatchesLightDelay()
{
    QFETCH(double, velocity);
    QFETCH(double, position);
    QFETCH(double, length);
    QFETCH(int, rays);
    QFETCH(int, rows);
    QFETCH(bool, passBy);
    QFETCH(bool, relativistic);
    QFETCH(double, centre);
    Rig rig;
    rig.Scene({.RowCount = rows, .Simultaneous = false, .PassBy = passBy, .Relativistic = relativistic,
               .ObjectLength = length, .Velocity = velocity, .PhotoPosition = position, .RayCount = rays});
    const SceneGeometry& s = rig.SceneOf();
    QCOMPARE(s.CentreZ, centre);
    const double spacing = relativistic ? 20 * std::sqrt(1 - velocity * velocity) : 20;
    QVERIFY(Near(s.RowSpacing, spacing, 1e-12));

    for (int k = 1; k <= rows; ++k) {
        const double X = position - (k - 1) * spacing;   // the row at the photo moment
        for (int i = 1; i <= rays; ++i) {
            const RayPoint& p = s.PointTable[k][i];
            const QByteArray where = QByteArray::number(k) + "/" + QByteArray::number(i);
            const double z = centre + length / 2 - (i - 1) * length / (rays - 1);
            // The height is checked first because the bisection below takes the point's own z as
            // its input; a wrong z would otherwise yield a matching but wrong time.
            QVERIFY2(std::fabs(p.Position.Z - z) < 1e-9 * length, where);
            QCOMPARE(p.Position.Y, 0.0);
            const double t = SolveEmitTime(X, p.Position.Z, velocity);
            QVERIFY2(t < 0, where);
            QVERIFY2(Near(p.EmitTime, t), where);
            // The row was at X + v t when it emitted.
            QVERIFY2(Near(p.Position.X, X + velocity * t), where);
            // The light arrives at time 0: the travel time is the distance.
            QCOMPARE(p.Position.Length, -p.EmitTime);
            // The stored length was compared with the time above; this ties it to the components
            // as well.
            QVERIFY2(Near(std::hypot(p.Position.X, p.Position.Z), p.Position.Length), where);
            // The direction is a unit vector pointing at the camera.
            QVERIFY2(Near(p.Direction.Length, 1.0, 1e-12), where);
            QVERIFY2(Near(std::hypot(p.Direction.X, p.Direction.Z), 1.0, 1e-12), where);
            // The cross product vanishes when direction and position lie on one line. That also
            // holds for a ray pointing away from the camera, so the negative dot product below
            // settles the sign.
            QVERIFY2(std::fabs(p.Direction.X * p.Position.Z - p.Direction.Z * p.Position.X) < 1e-9 * p.Position.Length,
                     where);
            QVERIFY2(p.Direction.X * p.Position.X + p.Direction.Z * p.Position.Z < 0, where);
            // Following the ray for its travel time lands on the camera.
            const double dt = 0 - p.EmitTime;
            QVERIFY2(std::fabs(p.Position.X + dt * p.Direction.X) < 1e-9 * p.Position.Length, where);
            QVERIFY2(std::fabs(p.Position.Z + dt * p.Direction.Z) < 1e-9 * p.Position.Length, where);
        }
    }
    if (rows == 1 && rays > 1) {
        // The upper end of the row is point 1.
        QVERIFY(s.PointTable[1][1].Position.Z > s.PointTable[1][rays].Position.Z);
    }
}

// The reference is the ray count halved as a whole number, so 13 rays give point 6 and not the
// true middle, point 7; 2 rays give point 1, the top end.
void TestScene::simultaneousEmission_data()
{
    QTest::addColumn<int>("rays");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<int>("reference");   // point whose emission time all share
    QTest::newRow("13 rays: point 6") << 13 << 1 << false << 6;
    QTest::newRow("12 rays: point 6") << 12 << 2 << false << 6;
    QTest::newRow("2 rays: point 1") << 2 << 1 << false << 1;
    QTest::newRow("relativistic block") << 29 << 2 << true << 14;
}

void TestScene::simultaneousEmission()
{
    QFETCH(int, rays);
    QFETCH(int, rows);
    QFETCH(bool, relativistic);
    QFETCH(int, reference);
    Rig rig;
    rig.Scene({.RowCount = rows, .Relativistic = relativistic, .RayCount = rays});
    const SceneGeometry& s = rig.SceneOf();
    // Height of the reference point, 8.333 for point 6 of 13. The time is solved for the front
    // row's x of -15, and the rear row must use the same time.
    const double zRef = 50 - (reference - 1) * 100.0 / (rays - 1);
    const double t = SolveEmitTime(-15, zRef, 0.8);
    for (int k = 1; k <= rows; ++k) {
        for (int i = 1; i <= rays; ++i) {
            const RayPoint& p = s.PointTable[k][i];
            // Compared with the first point of the front row, so a rear row with a common time of
            // its own would fail.
            QCOMPARE(p.EmitTime, s.PointTable[1][1].EmitTime);
            QVERIFY(Near(p.EmitTime, t));
            // Each row is straight, where it stands at that common time.
            QVERIFY(Near(p.Position.X, -15 + 0.8 * t - (k - 1) * s.RowSpacing));
            QVERIFY(std::fabs(p.Position.Z - (50 - (i - 1) * 100.0 / (rays - 1))) < 1e-9);
            QVERIFY(Near(p.Position.Length, std::hypot(p.Position.X, p.Position.Z)));
            // The rays still aim at the camera although the points emit together, so the direction
            // is the negated position over its length and differs along the row.
            QVERIFY(Near(p.Direction.X, -p.Position.X / p.Position.Length, 1e-12));
            QVERIFY(Near(p.Direction.Z, -p.Position.Z / p.Position.Length, 1e-12));
        }
    }
}

// Calls the closed formula directly with w = 1 - v * v, as the scene-based tests do not isolate
// the case z = 0.
void TestScene::emissionOnTheAxis()
{
    // A point at z = 0 emits from X / (1 - v) before the camera, X / (1 + v) beyond it.
    const double v = 0.8, w = 1 - v * v;
    QVERIFY(Near(EmissionXFor(v, w, -30, 0), -30 / (1 - v), 1e-12));
    QVERIFY(Near(EmissionXFor(v, w, 30, 0), 30 / (1 + v), 1e-12));
    // With X = 0 the delay gives t = -12 / 0.6 = -20 and so x = 0.8 * -20 = -16. Only the square
    // of z counts, so -12 must give the same result.
    QVERIFY(Near(EmissionXFor(v, w, 0, 12), -v / std::sqrt(1 - v * v) * 12, 1e-12));
    QVERIFY(Near(EmissionXFor(v, w, 0, -12), -v / std::sqrt(1 - v * v) * 12, 1e-12));
}

void TestScene::startAndStep_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("pictures");
    QTest::newRow("forward stick") << true << 1 << false << 0.8 << -15.0 << 100;
    QTest::newRow("forward block") << true << 2 << false << 0.5 << 10.0 << 40;
    QTest::newRow("forward relativistic block") << true << 2 << true << 0.9 << -60.0 << 7;
    QTest::newRow("backward") << false << 2 << false << 0.8 << -15.0 << 100;
    QTest::newRow("backward near the left edge") << false << 1 << false << 0.8 << -199.0 << 100;
    QTest::newRow("one picture") << true << 1 << false << 0.8 << -15.0 << 1;
    // The front row reaches x = -200 exactly at time 0, so start and step both come out as 0.
    QTest::newRow("photo at the left edge: no step") << true << 1 << false << 0.8 << -200.0 << 100;
}

// Forward runs start when the rear row is at the left edge, but their step comes from the front
// row's time there. For the forward block that is a start of -190 / 0.5 = -380 and a step of 420 /
// 40 = 10.5.
void TestScene::startAndStep()
{
    QFETCH(bool, forward);
    QFETCH(int, rows);
    QFETCH(bool, relativistic);
    QFETCH(double, velocity);
    QFETCH(double, position);
    QFETCH(int, pictures);
    Rig rig;
    rig.Scene({.RowCount = rows, .Simultaneous = false, .Relativistic = relativistic, .Forward = forward,
               .Velocity = velocity, .PhotoPosition = position, .PictureCount = pictures});
    const SceneGeometry& s = rig.SceneOf();
    // The front row is at position + v t; the rear row RowSpacing further back.
    const double rearAtLeftEdge = (-200 + (rows - 1) * s.RowSpacing - position) / velocity;
    const double frontAtLeftEdge = (-200 - position) / velocity;
    if (forward) {
        QVERIFY(Near(rig.sim.SimTime(), rearAtLeftEdge, 1e-12));
        QVERIFY(Near(position + velocity * rig.sim.SimTime() - (rows - 1) * s.RowSpacing, -200, 1e-12));
    } else {
        QCOMPARE(rig.sim.SimTime(), 0.0);
    }
    // Zero is allowed here because of the row with the photo at the left edge.
    QVERIFY(s.TimeStep >= 0);
    if (forward) {
        QVERIFY(Near(s.TimeStep, std::fabs(frontAtLeftEdge) / pictures, 1e-12));
    } else {
        // Backward: from the photograph to the last emission in the pictures
        // asked for, the last step reaching it.
        QCOMPARE(s.EndTime, rig.Point(rows, 1).EmitTime);
        QVERIFY(Near(s.TimeStep, -s.EndTime / pictures, 1e-12));
        // Deliberately without a tolerance: if rounding left the last step a hair short of the end
        // time, the last emission would not be reached.
        QVERIFY(0 - pictures * s.TimeStep <= s.EndTime);
    }
}

void TestScene::forwardStart_data()
{
    // How the run must start: kept (the rear row entering the standard window
    // at x = -200), at the earliest emission (the standard start would come
    // after the photo), or at the fitted view's edge (the whole object just in).
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<QString>("start");
    QTest::newRow("stick at -1000") << Rig::Set({.Simultaneous = false, .PhotoPosition = -1000}) << false << "earliest";
    QTest::newRow("simultaneous block at -1000")
        << Rig::Set({.RowCount = 2, .Relativistic = true, .PhotoPosition = -1000, .PictureCount = 37}) << false
        << "earliest";
    QTest::newRow("block at the left edge") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PhotoPosition = -200})
                                            << false << "earliest";
    // The standard start is (-200 + 20 + 15) / 0.8 = -206.25, just ahead of the earliest emission
    // at about -205.83, so there is no reason to move it.
    QTest::newRow("before the photo: kept") << Rig::Set({.RowCount = 2, .Simultaneous = false}) << false << "kept";
    QTest::newRow("fitted stick at -100") << Rig::Set({.Simultaneous = false, .PhotoPosition = -100}) << true
                                          << "edge";
    QTest::newRow("fitted stick at -1000, 7 pictures")
        << Rig::Set({.Simultaneous = false, .PhotoPosition = -1000, .PictureCount = 7}) << true << "edge";
    QTest::newRow("fitted passing block") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true,
                                                       .Relativistic = true, .Velocity = 0.9, .PhotoPosition = 55,
                                                       .RayCount = 21})
                                          << true << "edge";
    QTest::newRow("fitted simultaneous block") << Rig::Set({.RowCount = 2, .PhotoPosition = -400}) << true << "edge";
}

// Recomputes the emissions from the parameters alone and holds the timeline to them: no light may
// leave before the first frame, and the frames must end at the photo.
void TestScene::forwardStart()
{
    QFETCH(ParameterSet, p);
    QFETCH(bool, fitted);
    QFETCH(QString, start);
    const PreparedRun run = RequireRun(p, Language::English);
    const RunTimeline& t = run.Timeline(fitted);
    const double v = p.Velocity, first = t.FrameTime(0);
    // Every emission, found by bisection; with simultaneous emission all at
    // the time of the front row's middle point.
    const double spacing = p.Relativistic ? 20 * std::sqrt(1 - v * v) : 20;
    const double centre = p.PassBy ? 1.25 * p.ObjectLength : 0;
    const auto zOf = [&](int i) { return centre + p.ObjectLength / 2 - (i - 1) * p.ObjectLength / (p.RayCount - 1); };
    // Starting from 0 is enough, since the emissions come no later than the photo.
    double earliest = 0;
    for (int r = 1; r <= p.RowCount; ++r)
        for (int i = 1; i <= p.RayCount; ++i) {
            const double X = p.PhotoPosition - (r - 1) * spacing;
            // The simultaneous case uses the front row's x for the rear row too, and the halved
            // ray count picks the same reference point as the scene does.
            const double te = p.Simultaneous ? independent::EmissionTime(p.PhotoPosition, 0, zOf(p.RayCount / 2), v)
                                             : independent::EmissionTime(X, 0, zOf(i), v);
            earliest = std::min(earliest, te);
            QVERIFY2(te >= first - 1e-9 * std::fabs(te), qPrintable(QStringLiteral("row %1 point %2").arg(r).arg(i)));
        }
    if (start == "earliest")
        QVERIFY2(Near(first, earliest), qPrintable(QStringLiteral("%1, not %2").arg(first).arg(earliest)));
    else if (start == "kept")
        QVERIFY(Near(p.PhotoPosition + v * first - (p.RowCount - 1) * spacing, -200));
    else if (v > 0)
        QVERIFY(Near(p.PhotoPosition + v * first - (p.RowCount - 1) * spacing, run.FittedView().Left));
    else
        QVERIFY(Near(p.PhotoPosition + v * first, run.FittedView().Right));
    // Never a frame after the photo. A start that moved takes about as many
    // frames as the pictures asked for; the kept one keeps its step.
    const std::int64_t last = t.LastFrame().value_or(-1);
    // A comparison with 0.0 leaves no room for rounding, so the last frame has to land on the
    // photo exactly.
    QCOMPARE(t.FrameTime(last), 0.0);
    for (std::int64_t k = 0; k < last; ++k)
        QVERIFY(t.FrameTime(k) < t.FrameTime(k + 1) && t.FrameTime(k + 1) <= 0);
    if (start != "kept") {
        // Dividing the span by the step can round either way, so the last frame's index may be off
        // by one. The stick at -1000 starts near -5001.25, which makes 100 steps of about 50.01.
        QVERIFY2(std::abs(last - std::abs(p.PictureCount)) <= 1, qPrintable(QString::number(last)));
        QVERIFY(Near(t.Step(), -first / std::abs(p.PictureCount)));
    }
}

void TestScene::vectors()
{
    Vector v;
    MakeVector(v, 3, 0, -4);
    QCOMPARE(v.Length, 5.0);
    ScaleVector(v, -2);
    QCOMPARE(v.X, -6.0);
    QCOMPARE(v.Z, 8.0);
    QCOMPARE(v.Length, 10.0);   // magnitude stays positive
}

void TestScene::preparedOnce_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("German") << Language::German;
    QTest::newRow("English") << Language::English;
}

// Preparing, checking and starting must agree: a good set gives the same points in the run as in
// the preparation, and a bad one gives the same problem from both the preparation and the check.
void TestScene::preparedOnce()
{
    QFETCH(Language, language);
    // A set that runs: the run started is the one prepared, point for point.
    const ParameterSet good = Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true});
    auto prepared = PrepareRun(good, language);
    QVERIFY(std::holds_alternative<PreparedRun>(prepared));
    // A reference into the variant. It ends when the refused set is assigned to prepared further
    // down, so it must not be used after that.
    const PreparedRun& run = std::get<PreparedRun>(prepared);
    QCOMPARE(run.Parameters(), good);
    QVERIFY(!CheckParameters(good, language));
    Rig rig;
    rig.K.SetLanguage(language);
    rig.sim.StartRun(run);
    for (int r = 1; r <= 2; ++r)
        for (int k = 1; k <= 13; ++k)
            QCOMPARE(rig.Point(r, k).EmitTime, run.Points()[r][k].EmitTime);
    // The other calculation: the block's depth uncontracted, so the rear row stands 20 behind.
    QVERIFY(Near(run.OtherPoints()[1][1].EmitTime, run.Points()[1][1].EmitTime, 1e-12));
    // The prepared gap is contracted and therefore smaller than 20, so the other calculation's
    // rear row must lie further left.
    QVERIFY(run.OtherPoints()[2][1].Position.X < run.Points()[2][1].Position.X);

    // A set that cannot run: the problem, the same from the check, in the language asked.
    ParameterSet bad = good;
    // Exactly light speed, the smallest value at which the speed counts as too high for a run.
    bad.Velocity = 1;
    prepared = PrepareRun(bad, language);
    const ParameterProblem* problem = std::get_if<ParameterProblem>(&prepared);
    QVERIFY(problem);
    QCOMPARE(problem->question, Question::Velocity);
    QVERIFY(problem->message.contains(language == Language::German ? QStringLiteral("Lichtgeschwindigkeit")
                                                     : QStringLiteral("speed of light")));
    const auto checked = CheckParameters(bad, language);
    QVERIFY(checked);
    QCOMPARE(checked->message, problem->message);
    // Refused on start, the run shown stays.
    QVERIFY_THROWS_EXCEPTION(ParameterError, rig.sim.StartRun(bad));
    // The earlier set is still reported, so a refused start must leave the current run's
    // parameters untouched.
    QCOMPARE(rig.sim.RunParameters(), good);
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
