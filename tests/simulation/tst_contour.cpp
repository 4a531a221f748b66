// The picture's outline split at the camera plane, the ray colours and the
// axes of the finished picture.

#include "simrig.h"
#include "picture/contour.h"

#include <QtTest>
#include <cmath>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// Holds one sample point of a segment test: the screen position to read and the colour expected
// there. The index is turned into a real colour by rig.Colour() only when segment() compares.
struct Expect {
    int x, y;
    int colour;   // colour index; -1: not painted (background)
};

} // namespace

// QTest stores column values in QVariant, so the list type has to be known to the meta-type
// system. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Expect>)

class TestContour : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a slot with the one of the same name plus _data and runs it once per row, so
    // column names and types must match the QFETCH lines exactly.
    void segment_data();
    void segment();
    void finishedPicture_data();
    void finishedPicture();
    void axesOfTheFinishedPicture();
};

// Nearly all slanted rows run at 45 degrees, so the expected height follows by counting: from
// (100, 200), column 150 is 50 steps on and must lie at y = 250.
void TestContour::segment_data()
{
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("camera");   // CameraScreenX
    QTest::addColumn<QList<Expect>>("pixels");
    const int LR = ColorLightRed, R = ColorRed, G = ColorGreen;
    // World x = screen x - 150 (see segment()), so column 150 is the camera plane.
    QTest::newRow("left to right: split at the camera")
        << false << QPoint(100, 200) << QPoint(300, 400) << LR << 150
        << QList<Expect>{{100, 200, LR}, {149, 249, LR}, {150, 250, R}, {299, 399, R}, {300, 400, -1}};
    // Each piece leaves its last pixel unpainted, so the camera column belongs to the piece drawn
    // second. Here that is the light red one, while in the row above, column 150 is red.
    QTest::newRow("right to left: red part first")
        << false << QPoint(300, 400) << QPoint(100, 200) << LR << 150
        << QList<Expect>{{300, 400, R}, {151, 251, R}, {150, 250, LR}, {101, 201, LR}, {100, 200, -1}};
    QTest::newRow("pass-by: one colour across")
        << true << QPoint(100, 200) << QPoint(300, 400) << G << 150
        << QList<Expect>{{149, 249, G}, {150, 250, G}, {299, 399, G}};
    // The end point stays background, because the following segment is expected to paint it as its
    // own first pixel.
    QTest::newRow("wholly left") << false << QPoint(10, 10) << QPoint(100, 100) << G << 150
                                 << QList<Expect>{{10, 10, G}, {50, 50, G}, {99, 99, G}, {100, 100, -1}};
    // Nothing is split here, yet the given green must not appear: a head-on segment beyond the
    // plane is red whatever colour is passed in.
    QTest::newRow("wholly right, head-on") << false << QPoint(200, 10) << QPoint(290, 100) << G << 150
                                           << QList<Expect>{{200, 10, R}, {250, 60, R}, {289, 99, R}};
    QTest::newRow("wholly right, pass-by") << true << QPoint(200, 10) << QPoint(290, 100) << G << 150
                                           << QList<Expect>{{200, 10, G}, {250, 60, G}};
    // A start exactly on the plane does not count as beyond it, so the segment keeps the given
    // colour even though the rest of it lies to the right.
    QTest::newRow("starts on the plane, going right") << false << QPoint(150, 100) << QPoint(250, 200) << G << 150
                                                       << QList<Expect>{{150, 100, G}, {200, 150, G}, {249, 199, G}};
    // The mirrored case is red throughout: it starts beyond the plane, and its end on the plane is
    // not painted, so no second colour shows.
    QTest::newRow("ends on the plane, from the right") << false << QPoint(250, 200) << QPoint(150, 100) << G << 150
                                                        << QList<Expect>{{250, 200, R}, {200, 150, R}, {150, 100, -1}};
    QTest::newRow("starts on the plane, going left") << false << QPoint(150, 100) << QPoint(50, 200) << G << 150
                                                      << QList<Expect>{{150, 100, G}, {100, 150, G}};
    QTest::newRow("both ends on the plane: one line") << false << QPoint(150, 100) << QPoint(150, 300) << G << 150
                                                       << QList<Expect>{{150, 100, G}, {150, 200, G}, {150, 299, G}};
    // 1/128 * 64 = 0.5 exactly: a half goes to the even neighbour, 0.
    QTest::newRow("crossing height, half to even (0.5)")
        << false << QPoint(100, 200) << QPoint(228, 201) << LR << 164
        << QList<Expect>{{163, 200, LR}, {164, 200, R}, {227, 201, R}};
    // 3/128 * 64 = 1.5: rounds to 2.
    QTest::newRow("crossing height, half to even (1.5)")
        << false << QPoint(100, 200) << QPoint(228, 203) << LR << 164
        << QList<Expect>{{164, 202, R}};
}

void TestContour::segment()
{
    QFETCH(bool, passBy);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, colour);
    QFETCH(int, camera);
    QFETCH(QList<Expect>, pixels);
    Rig rig(400, 600);
    rig.K.InitPalette();
    rig.K.ClearGraphics();
    rig.K.SetViewport(0, 300, 0, 600);
    // 300 world units over 300 columns give a scale of one, with world zero at column 150. The
    // crossing height rows pass 164 as the camera column instead; their ends, 100 and 228, lie on
    // opposite sides of both columns.
    rig.K.SetWorldWindow(-150, 150, -300, 300);
    QCOMPARE(rig.K.ScreenToWorldX(150), 0.0);
    // A solid line one pixel wide leaves no gaps, and its neighbours stay background, so single
    // pixels can be checked exactly.
    rig.K.SetLineStyle(LineStyle::Solid);
    rig.K.SetLineWidth(1);
    const QPoint next = DrawContourSegment(rig.K, from, to, colour, passBy, camera);
    for (const Expect& e : pixels) {
        const PackedColor want = e.colour < 0 ? rig.Colour(ColorBlack) : rig.Colour(e.colour);
        QVERIFY2(rig.Pixel(e.x, e.y) == want, qPrintable(QStringLiteral("pixel %1,%2").arg(e.x).arg(e.y)));
    }
    // The next piece starts where this one ended.
    QCOMPARE(next, to);
}

// In a head-on flight the outline turns red beyond the camera plane; in a pass-by it keeps the
// light red of the left side.
void TestContour::finishedPicture_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("beyond");   // outline colour right of the camera plane
    QTest::newRow("forward, head-on") << true << false << 1 << 0.8 << 30.0 << int(ColorRed);
    QTest::newRow("backward, head-on") << false << false << 1 << 0.8 << 30.0 << int(ColorRed);
    QTest::newRow("forward, head-on block") << true << false << 2 << 0.8 << 30.0 << int(ColorRed);
    QTest::newRow("backward, head-on block") << false << false << 2 << 0.8 << 35.0 << int(ColorRed);
    QTest::newRow("forward, pass-by") << true << true << 1 << 0.3 << 35.0 << int(ColorLightRed);
    QTest::newRow("backward, pass-by block") << false << true << 2 << 0.3 << 35.0 << int(ColorLightRed);
}

void TestContour::finishedPicture()
{
    QFETCH(bool, forward);
    QFETCH(bool, passBy);
    QFETCH(int, rows);
    QFETCH(double, velocity);
    QFETCH(double, position);
    QFETCH(int, beyond);
    Rig rig(1600, 1000);
    rig.Scene({.RowCount = rows, .Simultaneous = false, .PassBy = passBy, .Forward = forward, .Velocity = velocity,
               .PhotoPosition = position});
    // The frame limit makes an animation that never stops fail at the next check instead of
    // hanging the test.
    for (int i = 0; i < 1000 && rig.sim.AnimationRunning(); ++i)
        rig.Frame();
    QVERIFY(!rig.sim.AnimationRunning());
    const PointTableType& points = rig.Run().Points();
    const int cx = rig.K.WorldToScreenX(0), cy = rig.K.WorldToScreenY(0);
    // Turns a ray point into its screen position, X across and Z up or down. Rows and points are
    // counted from 1.
    auto at = [&](int r, int k) {
        const RayPoint& p = points[r][k];
        return QPoint(rig.K.WorldToScreenX(p.Position.X), rig.K.WorldToScreenY(p.Position.Z));
    };
    // Away from the axes, their labels and the camera box, which are drawn over the outline.
    const int labelWidth = rig.canvas.textWidth(QStringLiteral("-100")) + 4;
    // Tells whether a pixel can be trusted to show outline or ray. It rejects a band along both
    // axes, the label rows at every 25 units left of the vertical axis, and the camera box, which
    // is wide in a pass-by and tall in a head-on flight.
    auto clear = [&](QPoint m) {
        if (std::abs(m.y() - cy) < 14 || std::abs(m.x() - cx) < 14)
            return false;
        if (m.x() < cx && m.x() > cx - 20 - labelWidth)
            for (double z = -100; z <= 175; z += 25)
                if (std::abs(m.y() - rig.K.WorldToScreenY(z)) <= rig.K.CharHeight() / 2 + 3)
                    return false;
        const QRect box = passBy ? QRect(cx - 44, cy - 4, 88, 48) : QRect(cx - 4, cy - 44, 48, 88);
        return !box.contains(m);
    };

    QList<QPair<QPoint, QPoint>> pieces;
    for (int r = 1; r <= rows; ++r)
        for (int k = 1; k < 13; ++k)
            pieces.append({at(r, k), at(r, k + 1)});
    // A block has two more edges, joining the first and the last points of its rows, which makes
    // 12 + 12 + 2 = 26 pieces.
    if (rows == 2) {
        pieces.append({at(1, 1), at(2, 1)});
        pieces.append({at(1, 13), at(2, 13)});
    }
    int left = 0, right = 0;
    for (const auto& [a, b] : pieces) {
        // Sides are judged from the rounded screen columns. Pieces that cross or touch the plane
        // are skipped, since they may hold two colours; segment() covers those.
        const double wa = rig.K.ScreenToWorldX(a.x()), wb = rig.K.ScreenToWorldX(b.x());
        if (!((wa < 0 && wb < 0) || (wa > 0 && wb > 0)))
            continue;
        const int want = wa < 0 ? ColorLightRed : beyond;
        // A ray of the other row may cross a piece; two of three samples must agree.
        int hits = 0, tried = 0;
        for (int q = 1; q <= 3; ++q) {
            // Samples lie at a quarter, half and three quarters. Multiplying first keeps rounding
            // small: for a width of 10 and q = 3, 30 / 4 gives 8, whereas 10 / 4 rounded and then
            // tripled would give 9.
            const QPoint m = a + (b - a) * q / 4;
            if (!clear(m))
                continue;
            ++tried;
            hits += rig.Pixel(m.x(), m.y()) == rig.Colour(want);
        }
        // One usable sample could be hidden by a crossing ray, so it decides nothing. With two,
        // one hit is enough; with three, two are needed.
        if (tried < 2)
            continue;
        QVERIFY2(hits >= tried - 1 && hits >= 1,
                 qPrintable(QStringLiteral("piece %1,%2 - %3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
        ++(wa < 0 ? left : right);
    }
    // Without these counts the test would pass even if every piece had been skipped.
    QVERIFY(left > 0);
    QVERIFY(right > 0);

    // Rays: yellow from points before the camera plane, brown beyond it in a head-on flight.
    for (int k : {1, 3, 5, 9, 11, 13}) {
        const RayPoint& p = points[1][k];
        // Halfway between the ray point and the camera, where the ray should be visible unless an
        // axis, label or the camera covers it.
        const QPoint m = (at(1, k) + QPoint(cx, cy)) / 2;
        if (!clear(m))
            continue;
        const int want = (p.Position.X < 0 || passBy) ? ColorYellow : ColorBrown;
        QVERIFY2(rig.Pixel(m.x(), m.y()) == rig.Colour(want), qPrintable(QString::number(k)));
    }
}

void TestContour::axesOfTheFinishedPicture()
{
    Rig rig(1000, 700);
    rig.Scene({.Simultaneous = false});
    for (int i = 0; i < 1000 && rig.sim.AnimationRunning(); ++i)
        rig.Frame();
    QVERIFY(!rig.sim.AnimationRunning());
    const int cx = rig.K.WorldToScreenX(0), cy = rig.K.WorldToScreenY(0);
    const PackedColor grey = rig.Colour(ColorDarkGray);
    // Horizontal axis across the world window, ticks every 25 below it.
    for (double t : {-175.0, -125.0, -75.0, -25.0})
        QCOMPARE(rig.Pixel(rig.K.WorldToScreenX(t), cy + 5), grey);
    // -190 lies between two ticks, so this pixel can only be the axis line itself, and the one
    // five rows lower must not be grey.
    QCOMPARE(rig.Pixel(rig.K.WorldToScreenX(-190), cy), grey);
    QVERIFY(rig.Pixel(rig.K.WorldToScreenX(-190), cy + 5) != grey);
    // Vertical axis through the camera, ticks every ObjectLength / 8 left of it.
    for (double z : {-100.0, -62.5, -12.5, 37.5, 50.0})
        QCOMPARE(rig.Pixel(cx - 5, rig.K.WorldToScreenY(z)), grey);
    QCOMPARE(rig.Pixel(cx, rig.K.WorldToScreenY(-105)), grey);
    // -106.25 is halfway between the tick positions -100 and -112.5, which shows that the grey
    // found at cx - 5 comes from ticks and not from a thick axis.
    QVERIFY(rig.Pixel(cx - 5, rig.K.WorldToScreenY(-106.25)) != grey);
    // The camera is drawn over the rays in the last forward frame.
    QCOMPARE(rig.Pixel(cx + 20, cy - 20), rig.Colour(ColorBlack));
    // Both camera samples lie inside the head-on box that finishedPicture() leaves out, at 20 and
    // 40 columns right of the axis.
    QCOMPARE(rig.Pixel(cx + 40, cy - 20), rig.Colour(ColorLightGray));
}

QTEST_MAIN(TestContour)
#include "tst_contour.moc"
