// World coordinates: the maps, their rounding and clamp, the pen point, and
// the two axis routines read back pixel by pixel.

#include "kernel/kernel.h"
#include "kernel/format.h"
#include "kernel/stateguard.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

using namespace lumorra;

namespace {

// Checks the maps between world and pixel coordinates as plain numbers, and the axes by reading
// back what they paint. Scene supplies a kernel with viewport, world window and font already set,
// and Columns and Rows convert expected world positions with the kernel's own maps. The axis tests
// therefore rely on the map tests: an error in a map would move the expected and the drawn ticks
// alike. Far, the largest 32-bit integer, is what the maps return for values they cannot express
// as a pixel. The last tests check that StateGuard restores the chosen parts of the kernel's
// state.
constexpr int Far = 2147483647;

// Surface and kernel in the state the simulation draws its axes in: the
// viewport of an 800 x 600 area less 50 pixels, world x -200..40, y -110..60.
// Texts get a yellow box so that every text cell shows as coloured pixels.
struct Scene {
    // The size of the surface can be varied, but the viewport set below stays the same, so
    // tickLength can change the width without moving the axes.
    explicit Scene(int width = 800, int height = 600)
        : host(width, height), canvas(width, height), kernel(host, context)
    {
        kernel.AttachSurface(&canvas);
        kernel.ResetColorTable();
        kernel.SetFontSize(10);
        kernel.SetBackColor(ColorYellow);
        // The viewport must come before the world window, because SetWorldWindow works out the
        // scales from the viewport in force: here 700 / 240 and 500 / 170 pixels per unit.
        kernel.SetViewport(50, 750, 50, 550);
        kernel.SetWorldWindow(-200, 40, -110, 60);
    }
    PackedColor colour(int index) const { return kernel.TableColor(index); }
    bool white(int x, int y) const { return canvas.pixel(x, y) == Pack(255, 255, 255); }

    // Columns of one row (rows of one column) that hold the given colour.
    QList<int> columnsIn(int row, int colourIndex) const
    {
        // Scanning from left to right gives the columns in ascending order, so the list can be
        // compared directly with the sorted one from Columns.
        QList<int> found;
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, row) == colour(colourIndex))
                found.append(x);
        return found;
    }
    QList<int> rowsIn(int column, int colourIndex) const
    {
        QList<int> found;
        for (int y = 0; y < canvas.height(); ++y)
            if (canvas.pixel(column, y) == colour(colourIndex))
                found.append(y);
        return found;
    }
    // Checks that inside area exactly the pixels of expected are not white.
    bool paintedExactly(const QRect& area, const QRegion& expected, QString& mismatch) const
    {
        // A pixel is wrong when it is white and expected, or painted and not expected, which is
        // when the two tests give the same answer. The search stops at the first such pixel, and
        // mismatch is written only then. The area has to lie on the surface.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (white(x, y) == expected.contains(QPoint(x, y))) {
                    mismatch = QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(white(x, y) ? "white" : "painted");
                    return false;
                }
        return true;
    }
    // The cell of a text anchored at (x, y) with the given anchoring.
    QRect cell(const QString& text, int x, int y, int h, int v) const
    {
        // h counts 0, 1, 2 for left, centre, right and v counts 0, 1, 2 for bottom, centre, top.
        // Halves are cut off as in TextAt, so a width of 31 centred on x begins at x - 15.
        const int w = canvas.textWidth(text), ht = canvas.textHeight(text);
        const int left = h == 1 ? x - w / 2 : h == 2 ? x - w : x;
        const int top = v == 0 ? y - ht : v == 1 ? y - ht / 2 : y;
        return QRect(left, top, w, ht);
    }

    // Order matters: the kernel is initialised from host and context and so comes after them, and
    // it is destroyed before the canvas attached to it.
    FixedHost host;
    Canvas canvas;
    ProgramContext context;
    Kernel kernel;
};

QList<int> Columns(const Kernel& k, std::initializer_list<double> worldX)
{
    QList<int> c;
    for (double x : worldX)
        c.append(k.WorldToScreenX(x));
    // Sorted so that callers may list world values in any order, also under a mirrored window.
    std::sort(c.begin(), c.end());
    return c;
}

QList<int> Rows(const Kernel& k, std::initializer_list<double> worldY)
{
    QList<int> r;
    for (double y : worldY)
        r.append(k.WorldToScreenY(y));
    // Rows grow downwards while world y grows upwards, so values listed in ascending order come
    // out descending and have to be sorted to match rowsIn.
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// Each test builds its own Scene or Kernel, so no state passes from one slot to the next and they
// can be run singly. A slot ending in _data supplies the rows for the slot it is named after.
class TestWorld : public QObject {
    Q_OBJECT
private slots:
    void mapsOfTheSimulationWindow();
    void roundingHalfToEven_data();
    void roundingHalfToEven();
    void clampToFarRight_data();
    void clampToFarRight();
    void scalesComeFromViewportInForce();
    void zeroOrBrokenWorldWindowThrows_data();
    void zeroOrBrokenWorldWindowThrows();
    void screenToWorldWithoutWindowThrows();
    void moveToLineTo();

    void xAxisTicksAndLabels();
    void xAxisReversed();
    void xAxisOriginAtStart();
    void xAxisWithoutLabels();
    void tickLength_data();
    void tickLength();
    void yAxisTicksLabelsTitle();
    void yAxisReversed();
    void axisStepRefused_data();
    void axisStepRefused();
    void axisStepLostInRounding();
    void guardPutsBackWhatChanged();
    void guardKeepsOnlyItsParts();
};

void TestWorld::mapsOfTheSimulationWindow()
{
    Scene s;
    Kernel& k = s.kernel;
    // 700 pixels of viewport over 240 units of world.
    QCOMPARE(k.World().ScaleX(), 700.0 / 240.0);
    QCOMPARE(k.World().ScaleY(), 500.0 / 170.0);
    QCOMPARE(k.WorldToScreenX(-200), 50);
    // The right bound of the world falls on 750 itself, the viewport's bound, and not on the pixel
    // before it.
    QCOMPARE(k.WorldToScreenX(40), 750);
    // The world's top maps to the smaller row, because rows count downwards.
    QCOMPARE(k.WorldToScreenY(60), 50);
    QCOMPARE(k.WorldToScreenY(-110), 550);
    QCOMPARE(k.WorldToScreenY(0), 226);  // 50 + 60 * 500 / 170 = 226.47
    QCOMPARE(k.ScreenToWorldX(50), -200.0);
    QCOMPARE(k.ScreenToWorldX(750), 40.0);
    // 350 pixels from the left bound are 350 * 240 / 700 = 120 units, and -200 + 120 = -80.
    QCOMPARE(k.ScreenToWorldX(400), -80.0);
}

void TestWorld::roundingHalfToEven_data()
{
    QTest::addColumn<double>("world");
    QTest::addColumn<int>("pixel");
    // 2.5 and 3.5 belong together: rounding halves up would give 3 for the first, and cutting off
    // would give 3 for the second.
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-0.5") << -0.5 << 0;
    // Of the neighbours -1 and -2 the even one is taken, which is also the one further from zero.
    QTest::newRow("-1.5") << -1.5 << -2;
    // The last two rows lie just beside the tie, where the nearest integer decides and evenness
    // plays no part.
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3;
}

void TestWorld::roundingHalfToEven()
{
    // One pixel per world unit: the map is the identity in x, and y = 10 - world.
    QFETCH(double, world);
    QFETCH(int, pixel);
    FixedHost host(100, 100);
    ProgramContext context;
    Kernel k(host, context);
    // Ten pixels for ten units give a scale of 1, so no scaling error can push a value off its
    // exact half.
    k.SetViewport(0, 10, 0, 10);
    k.SetWorldWindow(0, 10, 0, 10);
    QCOMPARE(k.WorldToScreenX(world), pixel);
    // The row is 10 less the world value, so passing 10 - world brings back the number under test:
    // 2.5 goes in as 7.5 and reaches the rounding as 2.5.
    QCOMPARE(k.WorldToScreenY(10 - world), pixel);
}

void TestWorld::clampToFarRight_data()
{
    QTest::addColumn<double>("world");
    QTest::addColumn<int>("pixel");
    // Values too far to the left also give the positive Far, so the sign of the result does not
    // tell on which side the point lay.
    QTest::newRow("-3e9") << -3e9 << Far;
    QTest::newRow("+3e9") << 3e9 << Far;
    // The limit itself already counts as too far, on both sides. The largest magnitude that passes
    // is 2147483646.
    QTest::newRow("-2147483647") << -2147483647.0 << Far;
    QTest::newRow("2147483647") << 2147483647.0 << Far;
    QTest::newRow("-2147483646.4") << -2147483646.4 << -2147483646;
    // Just inside the limit the usual rounding still holds: the tie goes to the even 2147483646
    // and not up to the limit.
    QTest::newRow("2147483646.5") << 2147483646.5 << 2147483646;
    QTest::newRow("huge") << 1e300 << Far;
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << Far;
    // A NaN fails every ordered comparison, so a plain range check could let it through; it has to
    // end at Far as well.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << Far;
}

void TestWorld::clampToFarRight()
{
    QFETCH(double, world);
    QFETCH(int, pixel);
    FixedHost host(100, 100);
    ProgramContext context;
    Kernel k(host, context);
    k.SetViewport(0, 1, 0, 1);
    k.SetWorldWindow(0, 1, 0, 1);
    QCOMPARE(k.WorldToScreenX(world), pixel);
    // Mirrors the value as in roundingHalfToEven, here with a height of 1. Doubles of this size
    // still hold halves exactly, so the tie near the limit survives the two subtractions.
    QCOMPARE(k.WorldToScreenY(1 - world), std::isnan(world) ? Far : pixel);
}

void TestWorld::scalesComeFromViewportInForce()
{
    FixedHost host(100, 100);
    ProgramContext context;
    Kernel k(host, context);
    k.SetViewport(0, 100, 0, 50);
    k.SetWorldWindow(0, 10, 0, 10);
    // 100 pixels over 10 units, and 50 over 10 for y.
    QCOMPARE(k.World().ScaleX(), 10.0);
    QCOMPARE(k.World().ScaleY(), 5.0);
    // A later viewport moves the maps but keeps the scales.
    k.SetViewport(20, 40, 30, 60);
    QCOMPARE(k.World().ScaleX(), 10.0);
    // 20 + 1 * 10: the new left bound with the old scale. The new viewport is 20 pixels wide, and
    // a scale taken from it would give 22.
    QCOMPARE(k.WorldToScreenX(1), 30);
    // World 9 lies one unit below the top at 10, so the row is 30 + 1 * 5.
    QCOMPARE(k.WorldToScreenY(9), 35);
    // A window from right to left (or top to bottom) simply mirrors.
    k.SetViewport(0, 100, 0, 100);
    k.SetWorldWindow(10, 0, 10, 0);
    // From 10 towards 0, the value 2 lies eight tenths of the way across, at 80 of 100 pixels.
    QCOMPARE(k.WorldToScreenX(2), 80);
    // With the top at 0, the value 2 lies two tenths of the way down.
    QCOMPARE(k.WorldToScreenY(2), 20);
}

void TestWorld::zeroOrBrokenWorldWindowThrows_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::newRow("zero width") << 5.0 << 5.0 << -110.0 << 60.0;
    QTest::newRow("zero height") << -200.0 << 40.0 << 3.0 << 3.0;
    QTest::newRow("infinite bound") << -inf << 40.0 << -110.0 << 60.0;
    QTest::newRow("nan bound") << -200.0 << 40.0 << nan << 60.0;
    // The bounds are finite and differ, yet 700 / 1e-320 is beyond the range of a double. Checking
    // the bounds alone would not catch this; the scale has to be checked too.
    QTest::newRow("scale overflows") << 0.0 << 1e-320 << -110.0 << 60.0;
}

void TestWorld::zeroOrBrokenWorldWindowThrows()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, bottom);
    QFETCH(double, top);
    Scene s;
    // The call must refuse before it stores anything: the comparisons below read both maps and a
    // scale, and each still has to give Scene's values.
    QVERIFY_THROWS_EXCEPTION(Error, s.kernel.SetWorldWindow(left, right, bottom, top));
    // The window in force stays.
    QCOMPARE(s.kernel.WorldToScreenX(40), 750);
    QCOMPARE(s.kernel.WorldToScreenY(-110), 550);
    QCOMPARE(s.kernel.World().ScaleX(), 700.0 / 240.0);
}

void TestWorld::screenToWorldWithoutWindowThrows()
{
    FixedHost host(100, 100);
    ProgramContext context;
    Kernel k(host, context);
    // No SetWorldWindow has been called on this kernel, and the inverse map answers with an Error
    // instead of a number.
    QVERIFY_THROWS_EXCEPTION(Error, k.ScreenToWorldX(10));
}

void TestWorld::moveToLineTo()
{
    Scene s;
    Kernel& k = s.kernel;
    k.MoveTo(10, 10);
    QVERIFY(s.white(10, 10));  // MoveTo draws nothing
    // LineTo starts at the pen, leaves out its last pixel and moves the pen there. The red line
    // thus covers columns 10 to 19 only.
    k.LineTo(20, 10, ColorRed);
    k.LineTo(20, 15, ColorGreen);
    QCOMPARE(k.World().PenX(), 20);
    QCOMPARE(k.World().PenY(), 15);
    QCOMPARE(s.columnsIn(10, ColorRed), QList<int>({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // The corner at (20, 10) is green: the first line left it out and the second began on it, so
    // joined lines paint each pixel once.
    QCOMPARE(s.rowsIn(20, ColorGreen), QList<int>({10, 11, 12, 13, 14}));
}

void TestWorld::xAxisTicksAndLabels()
{
    Scene s;
    Kernel& k = s.kernel;
    // An anchoring other than the ones the labels and the title need, so the two comparisons after
    // the call show that it is put back.
    k.SetTextAlign(AlignH::Left, AlignV::Bottom);
    k.DrawXAxis(QStringLiteral("x"), ColorBlue, ColorRed, 0, 0, -200, 40, 25, NumberFormat{2, 0});
    QCOMPARE(k.Text().HorizontalAlign(), AlignH::Left);
    QCOMPARE(k.Text().VerticalAlign(), AlignV::Bottom);

    // Row 226 is world y = 0, and 10 is the tick length for a surface at least 800 pixels wide.
    const int axisRow = 226, tick = 10;
    // The axis line from -200 to 40, its last pixel left out.
    QList<int> line;
    for (int x = 50; x < 750; ++x)
        line.append(x);
    QCOMPARE(s.columnsIn(axisRow, ColorBlue), line);
    // Ticks strictly between the ends, tick pixels from the axis down.
    const QList<int> ticks = Columns(k, {-175, -150, -125, -100, -75, -50, -25, 0, 25});
    // The end at -200 lies on the grid of 25 but gets no tick, since only positions strictly
    // between the ends count. The end at 40 is not on the grid.
    QCOMPARE(s.columnsIn(axisRow + 1, ColorBlue), ticks);
    // Ticks cover the axis row and the nine rows below it, 226 to 235. Row 236 and the row above
    // the axis must stay free.
    QCOMPARE(s.columnsIn(axisRow + tick - 1, ColorBlue), ticks);
    QVERIFY(s.columnsIn(axisRow + tick, ColorBlue).isEmpty());
    QVERIFY(s.columnsIn(axisRow - 1, ColorBlue).isEmpty());

    // Labels on every second tick from the origin, not the origin; the title
    // right-aligned under the end of the axis. Nothing else below the ticks.
    const int ty = axisRow + tick, ch = k.CharHeight();
    QRegion expected;
    // Counted from the origin 0, the even steps to the left are -50, -100 and -150. To the right
    // the first would be 50, past the end of the axis.
    for (double t : {-150.0, -100.0, -50.0})
        expected += s.cell(FormatReal(t, {2, 0}), k.WorldToScreenX(t), ty + ch, 1, 2);
    // The title's top lies two tick lengths and two character heights below the axis, one of each
    // further down than the labels.
    expected += s.cell(QStringLiteral("x"), 750, axisRow + 2 * tick + 2 * ch, 2, 2);
    QString mismatch;
    // Covers everything from the end of the ticks to the bottom of the surface over its full
    // width, so a label too many fails just as a missing one does.
    QVERIFY2(s.paintedExactly(QRect(0, ty, 800, 600 - ty), expected, mismatch), qPrintable(mismatch));
    // The labels are text in the text colour on the box.
    const QRect first = s.cell(QStringLiteral("-150"), k.WorldToScreenX(-150), ty + ch, 1, 2);
    // paintedExactly only tells white from painted, and the yellow box alone would satisfy it. At
    // least one pixel in the text colour shows that the label has letters.
    bool red = false;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x <= first.right(); ++x)
            red = red || s.canvas.pixel(x, y) == s.colour(ColorRed);
    QVERIFY(red);
}

void TestWorld::xAxisReversed()
{
    // From 40 back to -200: the same grid, walked the other way; the title
    // goes under the end at -200.
    Scene s;
    Kernel& k = s.kernel;
    k.DrawXAxis(QStringLiteral("x"), ColorBlue, ColorRed, 0, 0, 40, -200, 25, NumberFormat{2, 0});
    const int axisRow = 226, tick = 10, ty = axisRow + tick, ch = k.CharHeight();
    // Read five rows below the axis, half-way down the ticks, where the axis line itself does not
    // interfere.
    QCOMPARE(s.columnsIn(axisRow + 5, ColorBlue), Columns(k, {-175, -150, -125, -100, -75, -50, -25, 0, 25}));
    QRegion expected;
    for (double t : {-150.0, -100.0, -50.0})
        expected += s.cell(FormatReal(t, {2, 0}), k.WorldToScreenX(t), ty + ch, 1, 2);
    // Right-aligned at column 50, the title ends where the axis ends and reaches into the margin
    // left of it.
    expected += s.cell(QStringLiteral("x"), 50, axisRow + 2 * tick + 2 * ch, 2, 2);
    QString mismatch;
    QVERIFY2(s.paintedExactly(QRect(0, ty, 800, 600 - ty), expected, mismatch), qPrintable(mismatch));
}

void TestWorld::xAxisOriginAtStart()
{
    // An origin at the start of the axis is its first tick, and counting
    // starts there: labels at n = 2, 4, 6, 8.
    Scene s;
    Kernel& k = s.kernel;
    // The empty title paints nothing, so only labels are expected below the ticks.
    k.DrawXAxis(QString(), ColorBlue, ColorRed, -200, 0, -200, 40, 25, NumberFormat{2, 0});
    const int axisRow = 226, ty = axisRow + 10, ch = k.CharHeight();
    // Here -200 has a tick, unlike in xAxisTicksAndLabels, where it was an end of the axis but not
    // the origin.
    QCOMPARE(s.columnsIn(axisRow + 5, ColorBlue),
             Columns(k, {-200, -175, -150, -125, -100, -75, -50, -25, 0, 25}));
    QRegion expected;
    // Steps 2, 4, 6 and 8 from -200 are -150, -100, -50 and 0. Zero gets a label this time because
    // it is no longer the origin.
    for (double t : {-150.0, -100.0, -50.0, 0.0})
        expected += s.cell(FormatReal(t, {2, 0}), k.WorldToScreenX(t), ty + ch, 1, 2);
    QString mismatch;
    QVERIFY2(s.paintedExactly(QRect(0, ty, 800, 600 - ty), expected, mismatch), qPrintable(mismatch));
}

void TestWorld::xAxisWithoutLabels()
{
    Scene s;
    Kernel& k = s.kernel;
    k.DrawXAxis(QStringLiteral("t"), ColorBlue, ColorRed, 0, 0, -200, 40, 25, std::nullopt);
    const int axisRow = 226, ty = axisRow + 10;
    // The title stays as far down as it would with labels; the room for them is not closed up.
    const QRegion title = s.cell(QStringLiteral("t"), 750, axisRow + 20 + 2 * k.CharHeight(), 2, 2);
    QString mismatch;
    QVERIFY2(s.paintedExactly(QRect(0, ty, 800, 600 - ty), title, mismatch), qPrintable(mismatch));
}

void TestWorld::tickLength_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tick");
    // The tick length goes by the width of the surface: 800 is the first width to get the long
    // ticks.
    QTest::newRow("799 wide") << 799 << 5;
    QTest::newRow("800 wide") << 800 << 10;
}

void TestWorld::tickLength()
{
    QFETCH(int, width);
    QFETCH(int, tick);
    Scene s(width, 600);
    Kernel& k = s.kernel;
    k.DrawXAxis(QString(), ColorBlue, ColorRed, 0, 0, -200, 40, 25, std::nullopt);
    k.DrawYAxis(QString(), ColorGreen, ColorRed, 0, 0, -110, 60, 10, std::nullopt);
    // -100 is a multiple of the x step 25, and -50 further down a multiple of the y step 10, so
    // both probes meet a tick and lie away from the other axis.
    const int x = k.WorldToScreenX(-100), y = k.WorldToScreenY(0);
    QVERIFY(s.canvas.pixel(x, y + tick - 1) == s.colour(ColorBlue));
    QVERIFY(s.white(x, y + tick));
    const int ax = k.WorldToScreenX(0), ay = k.WorldToScreenY(-50);
    // The two axes count differently: a vertical tick's last pixel is tick - 1 below its axis,
    // while a horizontal one begins a full tick left of its axis and ends just before it.
    QVERIFY(s.canvas.pixel(ax - tick, ay) == s.colour(ColorGreen));
    QVERIFY(s.white(ax - tick - 1, ay));
}

void TestWorld::yAxisTicksLabelsTitle()
{
    Scene s;
    Kernel& k = s.kernel;
    k.SetTextAlign(AlignH::Right, AlignV::Centre);
    k.DrawYAxis(QStringLiteral("y"), ColorBlue, ColorRed, -150, 0, -110, 60, 12.5, NumberFormat{1, 0});
    QCOMPARE(k.Text().HorizontalAlign(), AlignH::Right);
    QCOMPARE(k.Text().VerticalAlign(), AlignV::Centre);

    const int axisX = k.WorldToScreenX(-150), tick = 10, tx = axisX - tick;
    // 50 + 50 * 700 / 240 = 195.83, rounded to 196.
    QCOMPARE(axisX, 196);
    // The axis line from -110 up to 60 (its last pixel, at the top, left out).
    QList<int> line;
    // Drawn upwards from row 550, the line leaves out its end at row 50, so the list begins at 51.
    for (int y = 51; y <= 550; ++y)
        line.append(y);
    QCOMPARE(s.rowsIn(axisX, ColorBlue), line);
    // Ticks from -100 to 50, reaching from tx to just left of the axis.
    const QList<int> ticks =
        Rows(k, {-100, -87.5, -75, -62.5, -50, -37.5, -25, -12.5, 0, 12.5, 25, 37.5, 50});
    // The steps of 12.5 that would follow, -112.5 and 62.5, lie outside the axis. That leaves 13
    // ticks, the one at the origin included.
    QCOMPARE(s.rowsIn(tx, ColorBlue), ticks);
    QCOMPARE(s.rowsIn(axisX - 1, ColorBlue), ticks);
    QVERIFY(s.rowsIn(tx - 1, ColorBlue).isEmpty());

    // Labels right-aligned one tick left of the ticks, vertically centred.
    QRegion labels;
    // Every second step of 12.5 makes a label at each multiple of 25, again without the origin.
    for (double t : {-100.0, -75.0, -50.0, -25.0, 25.0, 50.0})
        labels += s.cell(FormatReal(t, {1, 0}), tx - tick, k.WorldToScreenY(t), 2, 1);
    QString mismatch;
    // Begins at row 60 to keep out the title, which is checked separately below, and ends one
    // column before the ticks.
    QVERIFY2(s.paintedExactly(QRect(0, 60, tx, 540), labels, mismatch), qPrintable(mismatch));

    // The title, written upwards, starts two ticks and 1 + 0 + 3 character
    // widths left of the axis and ends at the height of the axis's end.
    const int titleX = axisX - 2 * tick - 4 * k.CharWidth();
    const int top = k.WorldToScreenY(60);
    // -1 means nothing found yet. Rows are scanned from the top, so the first hit is the highest
    // and the last one the lowest; only the left side needs a comparison.
    int leftmost = -1, highest = -1, lowest = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < tx; ++x)
            if (!s.white(x, y)) {
                if (leftmost < 0 || x < leftmost)
                    leftmost = x;
                if (highest < 0)
                    highest = y;
                lowest = y;
            }
    QCOMPARE(leftmost, titleX);
    QCOMPARE(highest, top);
    // Written upwards, the title is as high on the surface as its text is wide.
    QCOMPARE(lowest, top + s.canvas.textWidth(QStringLiteral("y")) - 1);
}

void TestWorld::yAxisReversed()
{
    Scene s;
    Kernel& k = s.kernel;
    k.DrawYAxis(QString(), ColorBlue, ColorRed, -150, 0, 60, -110, 12.5, std::nullopt);
    // Read in the outermost column of the ticks. Walking the axis from 60 down to -110 must give
    // the same grid as yAxisTicksLabelsTitle.
    QCOMPARE(s.rowsIn(k.WorldToScreenX(-150) - 10, ColorBlue),
             Rows(k, {-100, -87.5, -75, -62.5, -50, -37.5, -25, -12.5, 0, 12.5, 25, 37.5, 50}));
}

void TestWorld::axisStepRefused_data()
{
    QTest::addColumn<double>("step");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -25.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    // Positive and finite, but 240 / 1e-9 would make some 2.4e11 ticks, so a check of the sign
    // alone is not enough.
    QTest::newRow("far too small") << 1e-9;
}

void TestWorld::axisStepRefused()
{
    QFETCH(double, step);
    Scene s;
    Kernel& k = s.kernel;
    k.SetTextAlign(AlignH::Centre, AlignV::Bottom);
    // Kept to show that the refusal comes before any drawing: not even the axis line may be left
    // on the surface.
    const QImage before = s.canvas.image();
    QVERIFY_THROWS_EXCEPTION(Error, k.DrawXAxis(QStringLiteral("x"), ColorBlue, ColorRed, 0, 0, -200, 40, step, NumberFormat{2, 0}));
    QVERIFY_THROWS_EXCEPTION(Error, k.DrawYAxis(QStringLiteral("y"), ColorBlue, ColorRed, 0, 0, -110, 60, step, NumberFormat{1, 0}));
    QCOMPARE(s.canvas.image(), before);
    QCOMPARE(k.Text().HorizontalAlign(), AlignH::Centre);
    QCOMPARE(k.Text().VerticalAlign(), AlignV::Bottom);
}

void TestWorld::axisStepLostInRounding()
{
    // Few ticks in number, but near 1e20 a step of 1000 is lost when added:
    // refused rather than looping for ever, and the anchoring is restored.
    Scene s;
    Kernel& k = s.kernel;
    // Doubles near 1e20 lie 16384 apart, so 1e20 + 1000 rounds back to 1e20. The window's width of
    // 1e6 is large enough to survive.
    k.SetWorldWindow(1e20, 1e20 + 1e6, -110, 60);
    k.SetTextAlign(AlignH::Right, AlignV::Top);
    // 2e5 / 1000 is only 200 ticks, so a limit on their number does not catch this; the step has
    // to be seen to change the position.
    QVERIFY_THROWS_EXCEPTION(Error, k.DrawXAxis(QString(), ColorBlue, ColorRed, 1e20, 0, 1e20, 1e20 + 2e5, 1000, NumberFormat{2, 0}));
    QVERIFY_THROWS_EXCEPTION(Error, k.DrawYAxis(QString(), ColorBlue, ColorRed, 0, 1e20, 1e20, 1e20 + 2e5, 1000, NumberFormat{2, 0}));
    QCOMPARE(k.Text().HorizontalAlign(), AlignH::Right);
    QCOMPARE(k.Text().VerticalAlign(), AlignV::Top);
}

void TestWorld::guardPutsBackWhatChanged()
{
    // However the guarded operation ends: here by an error half-way.
    Scene s;
    Kernel& k = s.kernel;
    k.MoveTo(7, 8);
    k.SetTextAlign(AlignH::Centre, AlignV::Top);
    const int size = s.canvas.font.size, cell = k.CharHeight();
    // Three positions across the window, noted before the change, reveal a difference in the
    // viewport as well as in the scale.
    const QList<int> columns = Columns(k, {-200, -80, 40});
    try {
        // The parts are flags joined with |. The guard is a local of the try block, so its
        // destructor runs while the exception unwinds, before the comparisons below.
        const StateGuard kept(k, StateGuard::World | StateGuard::Anchoring | StateGuard::Letters);
        k.SetViewport(0, 10, 0, 10);
        k.SetWorldWindow(0, 1, 0, 1);
        k.MoveTo(3, 4);
        k.SetTextAlign(AlignH::Right, AlignV::Bottom);
        // Changes both the canvas font and the measured character cell, and each of them is
        // compared afterwards.
        k.SetFontSize(3 * size);
        k.SetLineScale(2.5);
        throw Error("half-way");
    } catch (const Error&) {
    }
    QCOMPARE(Columns(k, {-200, -80, 40}), columns);
    QCOMPARE(k.WorldToScreenY(60), 50);
    QCOMPARE(k.World().PenX(), 7);
    QCOMPARE(k.World().PenY(), 8);
    QCOMPARE(k.Text().HorizontalAlign(), AlignH::Centre);
    QCOMPARE(k.Text().VerticalAlign(), AlignV::Top);
    QCOMPARE(s.canvas.font.size, size);
    QCOMPARE(k.CharHeight(), cell);
    // Nothing set the line scale before the guard was made, so 1.0 is the kernel's starting value.
    QCOMPARE(k.LineScale(), 1.0);
}

void TestWorld::guardKeepsOnlyItsParts()
{
    Scene s;
    Kernel& k = s.kernel;
    const int size = s.canvas.font.size;
    {
        // The inner block ends the guard's life, so the comparisons after it see the state once it
        // has been restored.
        const StateGuard kept(k, StateGuard::Anchoring);
        k.SetViewport(0, 10, 0, 10);
        k.SetWorldWindow(0, 1, 0, 1);
        k.SetFontSize(2 * size);
        k.SetTextAlign(AlignH::Right, AlignV::Centre);
    }
    // Scene sets no anchoring, so left is what the kernel started with and what the guard has to
    // bring back.
    QCOMPARE(k.Text().HorizontalAlign(), AlignH::Left);
    // The new window stays in force: world 0 to 1 on pixels 0 to 10 puts 1 at 10. Scene's own maps
    // would give a column far to the right.
    QCOMPARE(k.WorldToScreenX(1), 10);
    QCOMPARE(s.canvas.font.size, 2 * size);
}

// Runs the slots with a Qt application object in place, which the fonts behind the labels need.
QTEST_MAIN(TestWorld)
#include "tst_world.moc"
