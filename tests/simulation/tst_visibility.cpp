// What the camera sees of the object, against a slab test written apart from
// the program in the camera's frame, where the block moves while its light
// crosses it (../independent.h), and against the closed criteria: the front
// face is seen when X < 0, the back face when X - d > 0, the near side face
// in a pass flight, a corner when one of its faces is.

#include "../independent.h"
#include "model/visibility.h"
#include "simrig.h"

#include <QtTest>
#include <cmath>

using namespace lumorra;
using namespace lumorra::test;

Q_DECLARE_METATYPE(lumorra::ParameterSet)

namespace {

ParameterSet Block(double v, double x, bool relativistic, bool passBy, bool simultaneous = false)
{
    return Rig::Set({.RowCount = 2, .Simultaneous = simultaneous, .PassBy = passBy, .Relativistic = relativistic,
                     .Velocity = v, .PhotoPosition = x});
}

// The independent verdict on point k of row: the light that the table says
// the point sent, against the block moving through the camera's frame.
bool IndependentlyBlocked(const ParameterSet& p, const SceneGeometry& s, int row, int k)
{
    const RayPoint& ray = s.PointTable[row][k];
    // Shifted in time so that the light arrives at t = 0, as the slab test takes it.
    const double arrival = ray.EmitTime + ray.Position.Length;
    independent::MovingBox box;
    box.front = s.PhotoPosition + p.Velocity * arrival;
    box.depth = s.RowSpacing;
    box.beta = p.Velocity;
    box.y0 = -p.ObjectLength / 2;
    box.y1 = p.ObjectLength / 2;
    box.z0 = s.CentreZ - p.ObjectLength / 2;
    box.z1 = s.CentreZ + p.ObjectLength / 2;
    return independent::Blocked(box, {ray.Position.X, 0, ray.Position.Z}, ray.EmitTime - arrival);
}

} // namespace

class TestVisibility : public QObject {
    Q_OBJECT

private slots:
    void everyRay_data();
    void everyRay();
    void pathAgainstABox_data();
    void pathAgainstABox();
    void rotationPresetsFlight();
    void hiddenRaysDrawnDimAndDashed();
};

void TestVisibility::everyRay_data()
{
    QTest::addColumn<ParameterSet>("p");
    for (bool relativistic : {true, false}) {
        const QByteArray calc = relativistic ? "relativistic" : "classical";
        for (double v : {0.5, 0.9, 0.99}) {
            // Ahead of the camera, the front beside it, past it, and far past.
            for (double x : {-60.0, 5.0, 45.0, 400.0}) {
                for (bool pass : {false, true})
                    QTest::addRow("%s %g c at %g, %s", calc.constData(), v, x, pass ? "passing" : "head-on")
                        << Block(v, x, relativistic, pass);
            }
        }
    }
    QTest::newRow("simultaneous, passing") << Block(0.8, -15, true, true, true);
    QTest::newRow("simultaneous, head-on") << Block(0.8, 10, false, false, true);
}

void TestVisibility::everyRay()
{
    QFETCH(ParameterSet, p);
    const SceneGeometry s = DeriveScene(p, Language::English);
    const double d = s.RowSpacing;
    int seen = 0;
    for (int row = 1; row <= 2; ++row) {
        for (int k = 1; k <= p.RayCount; ++k) {
            const bool verdict = RaySeen(p, s, row, k);
            QVERIFY2(verdict == !IndependentlyBlocked(p, s, row, k), qPrintable(QStringLiteral("row %1 point %2").arg(row).arg(k)));
            seen += verdict;
            if (p.Simultaneous)
                continue;
            // The closed criteria, for light arriving at the photograph.
            const bool face = row == 1 ? s.PhotoPosition < 0 : s.PhotoPosition - d > 0;
            const bool nearCorner = k == p.RayCount && p.PassBy;
            QCOMPARE(verdict, face || nearCorner);
        }
    }
    // The camera inside a head-on block (0 < X < d) sees nothing of it.
    if (!p.PassBy && !p.Simultaneous && s.PhotoPosition > 0 && s.PhotoPosition < d)
        QCOMPARE(seen, 0);
    QVERIFY(seen < 2 * p.RayCount || p.Simultaneous);   // never both faces across the flight
}

void TestVisibility::pathAgainstABox_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("z0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("z1");
    QTest::addColumn<bool>("blocked");
    // The box: x from -20 to 0, y from -5 to 5, z from 10 to 30.
    QTest::newRow("from a face outwards") << 0.0 << 0.0 << 20.0 << 50.0 << 0.0 << 0.0 << false;
    QTest::newRow("from a face inwards, through") << 0.0 << 0.0 << 20.0 << -50.0 << 0.0 << 0.0 << true;
    QTest::newRow("along a face") << 0.0 << 0.0 << 20.0 << 0.0 << 0.0 << -40.0 << false;
    QTest::newRow("along an edge") << 0.0 << 5.0 << 10.0 << -30.0 << 5.0 << 10.0 << false;
    QTest::newRow("through a corner only") << 10.0 << 0.0 << 20.0 << -10.0 << 0.0 << 40.0 << false;
    QTest::newRow("from outside, through") << 10.0 << 0.0 << 20.0 << -30.0 << 0.0 << 20.0 << true;
    QTest::newRow("ends before the box") << 30.0 << 0.0 << 20.0 << 1.0 << 0.0 << 20.0 << false;
    QTest::newRow("into the box, ends inside") << 30.0 << 0.0 << 20.0 << -1.0 << 0.0 << 20.0 << true;
    QTest::newRow("over the top in y") << 10.0 << 6.0 << 20.0 << -30.0 << 6.0 << 20.0 << false;
    QTest::newRow("a corner, leaving through one face") << 0.0 << 5.0 << 10.0 << 5.0 << -20.0 << 15.0 << false;
    QTest::newRow("a corner, inwards") << 0.0 << 5.0 << 10.0 << -5.0 << 0.0 << 15.0 << true;
}

void TestVisibility::pathAgainstABox()
{
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, z0);
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, z1);
    QFETCH(bool, blocked);
    const RestBox box{{-20, -5, 10}, {0, 5, 30}};
    QCOMPARE(PathCrossesBox(box, {x0, y0, z0}, {x1, y1, z1}), blocked);
    // The same path backwards: the box is in the way or not whichever way the light goes.
    QCOMPARE(PathCrossesBox(box, {x1, y1, z1}, {x0, y0, z0}), blocked);
}

void TestVisibility::rotationPresetsFlight()
{
    // The rotation preset's flight: 20 of the front row's 21 rays cross the
    // block; the last one leaves from the corner with the near side. The
    // back face, past the camera, is seen whole.
    ParameterSet p = Block(0.9, 55, true, true);
    p.RayCount = 21;
    const SceneGeometry s = DeriveScene(p, Language::English);
    int front = 0, back = 0;
    for (int k = 1; k <= 21; ++k) {
        front += RaySeen(p, s, 1, k);
        back += RaySeen(p, s, 2, k);
    }
    QCOMPARE(front, 1);
    QVERIFY(RaySeen(p, s, 1, 21));
    QCOMPARE(back, 21);
}

namespace {

// Along the ray of point q, from where it is 60 units above the flight line
// to 30 above (clear of the object, the axes and the other rays): on how many
// screen rows the ray's colour stands on the line (a pixel either side
// allowed for the rounding), and on how many rows yellow does.
struct RayPixels {
    int rows = 0, ink = 0, yellow = 0;
};

RayPixels PixelsAlong(Rig& rig, const RayPoint& q, int ink)
{
    RayPixels r;
    const int top = rig.K.WorldToScreenY(60), bottom = rig.K.WorldToScreenY(30);
    for (int y = top; y <= bottom; ++y) {
        // The map is linear: the row's z between 60 and 30.
        const double z = 60 - 30.0 * (y - top) / (bottom - top);
        const double x = q.Position.X * z / q.Position.Z;   // the line to the camera at the origin
        const int sx = rig.K.WorldToScreenX(x);
        bool hasInk = false, hasYellow = false;
        for (int dx = -1; dx <= 1; ++dx) {
            hasInk |= rig.Pixel(sx + dx, y) == rig.Colour(ink);
            hasYellow |= rig.Pixel(sx + dx, y) == rig.Colour(ColorYellow);
        }
        ++r.rows;
        r.ink += hasInk;
        r.yellow += hasYellow;
    }
    return r;
}

int Brightness(PackedColor c) { return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF); }

} // namespace

void TestVisibility::hiddenRaysDrawnDimAndDashed()
{
    // A block passing at 0.5 c ahead of the camera: its front face is seen,
    // its back face hidden behind the block but for the corner with the near
    // side. Two rays a row, so that no other ray runs close to the hidden one.
    ParameterSet p = Block(0.5, -15, true, true);
    p.RayCount = 2;
    Rig rig;
    rig.Start(p);
    rig.sim.SetVisibility(true);
    rig.sim.ShowFrame(*rig.sim.Timeline().LastFrame());
    const SceneGeometry& s = rig.sim.Scene();
    QVERIFY(RaySeen(p, s, 1, 1) && !RaySeen(p, s, 2, 1));
    const RayPixels seen = PixelsAlong(rig, s.PointTable[1][1], ColorYellow);
    const RayPixels hidden = PixelsAlong(rig, s.PointTable[2][1], ColorDarkGray);
    QVERIFY(seen.rows > 25);
    QVERIFY2(seen.yellow >= seen.rows * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(seen.yellow).arg(seen.rows)));
    // Dashed: the dark grey ink with gaps between, and nowhere the bright yellow.
    QVERIFY2(hidden.ink >= hidden.rows / 4 && hidden.ink <= hidden.rows * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(hidden.ink).arg(hidden.rows)));
    QVERIFY2(hidden.yellow <= hidden.rows / 10, qPrintable(QStringLiteral("%1 of %2").arg(hidden.yellow).arg(hidden.rows)));
    QVERIFY(Brightness(rig.Colour(ColorDarkGray)) < Brightness(rig.Colour(ColorYellow)));
    // Off again: the same ray yellow and whole.
    rig.sim.SetVisibility(false);
    QVERIFY(PixelsAlong(rig, s.PointTable[2][1], ColorYellow).yellow >= hidden.rows * 9 / 10);
}

QTEST_MAIN(TestVisibility)
#include "tst_visibility.moc"
