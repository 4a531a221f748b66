// Drawing primitives: fill levels, line styles, lines, ellipses, bars, clearing,
// and what each leaves changed on the canvas.
#include "pixelset.h"
#include "kernel/kernel.h"

#include <QtTest>
#include <set>

using namespace lumorra;

namespace {

// Draws through the kernel onto a small canvas and checks both the pixels painted and the pen and
// brush left behind. Apart from the test without a surface, each test starts from a fresh Fixture,
// which attaches the canvas, sets the display size and fills the colour table before anything is
// drawn. Painted gives the set of pixels drawn on, and Rect the set to expect, with both corners
// included. White is the canvas's colour where nothing was drawn.
const PackedColor White = Pack(255, 255, 255);

// The members are built in the order written, so host and context must stand before k, whose
// constructor takes them. The canvas also stands before k and so outlives it.
struct Fixture {
    FixedHost host{200, 150, 20, Pack(10, 20, 30)};
    Canvas canvas{200, 150};
    ProgramContext context;
    Kernel k{host, context};
    Fixture()
    {
        k.AttachSurface(&canvas);
        k.SetDisplaySize(200, 150);
        // Table entries start at 0, so without this the named colours would all be black and the
        // colour checks could not tell them apart.
        k.ResetColorTable();
    }
};

} // namespace

Q_DECLARE_METATYPE(lumorra::PenStyle)
Q_DECLARE_METATYPE(lumorra::LineStyle)

class TestPrimitives : public QObject {
    Q_OBJECT
private slots:
    void screenSizeFollowsTheWindow()
    {
        Fixture f;
        QCOMPARE(f.k.ScreenWidth(), 200);
        // The window is 150 high and its status bar 20, which leaves 130. After the resize it is
        // 99 - 20 = 79, so the size is not fixed at construction.
        QCOMPARE(f.k.ScreenHeight(), 130);  // the status bar is left out
        f.host.Resize(321, 99);
        QCOMPARE(f.k.ScreenWidth(), 321);
        QCOMPARE(f.k.ScreenHeight(), 79);
    }

    void setFill_data()
    {
        QTest::addColumn<int>("intensity");
        QTest::addColumn<PackedColor>("base");
        QTest::addColumn<PackedColor>("expected");
        // The expected levels fit intensity x 1.15 rounded half to even: 11.5 gives 12, 34.5 gives
        // 34 and 57.5 gives 58.
        QTest::newRow("10 gives level 12 (half to even)") << 10 << White << Pack(12, 12, 12);
        QTest::newRow("30 gives level 34 (half to even)") << 30 << White << Pack(34, 34, 34);
        QTest::newRow("50 gives level 58 (half to even)") << 50 << White << Pack(58, 58, 58);
        QTest::newRow("100 on white gives 115") << 100 << White << Pack(115, 115, 115);
        // Each channel is scaled by level / 255: with level 115, 200 becomes 90.2, 100 becomes
        // 45.1 and 50 becomes 22.5, stored as 90, 45 and 23.
        QTest::newRow("100 on a colour") << 100 << Pack(200, 100, 50) << Pack(90, 45, 23);
        QTest::newRow("221 just below full") << 221 << White << Pack(254, 254, 254);
        // 222 x 1.15 is 255.3, past full level, so the base colour is used unscaled.
        QTest::newRow("222 unchanged") << 222 << Pack(252, 40, 40) << Pack(252, 40, 40);
        QTest::newRow("255 unchanged") << 255 << Pack(252, 252, 72) << Pack(252, 252, 72);
        QTest::newRow("0 black") << 0 << White << Pack(0, 0, 0);
    }
    void setFill()
    {
        QFETCH(int, intensity);
        QFETCH(PackedColor, base);
        QFETCH(PackedColor, expected);
        Fixture f;
        // Entry 40 lies beyond the sixteen that ResetColorTable sets, so the base colour can
        // change without touching the black used for the border.
        f.k.SetPaletteEntry(40, 1, RedOf(base), GreenOf(base), BlueOf(base));
        f.k.SetFill(intensity, 40, ColorBlack);
        QCOMPARE(f.k.Fill().Color(), expected);
        QCOMPARE(f.canvas.brushColor, expected);  // brush set at once
        QCOMPARE(f.k.Fill().BorderStyle(), PenStyle::Solid);
        QCOMPARE(f.k.Fill().BorderColor(), ColorBlack);
    }

    void setFillBorderEqualToColourMeansNoBorder()
    {
        Fixture f;
        // The colour numbers passed in decide this, not the resulting colours: the fill comes out
        // black and the border colour is white, yet there is no border.
        f.k.SetFill(0, ColorWhite, ColorWhite);
        QCOMPARE(f.k.Fill().Color(), Pack(0, 0, 0));
        QCOMPARE(f.k.Fill().BorderStyle(), PenStyle::Clear);
        QCOMPARE(f.k.Fill().BorderColor(), ColorWhite);
        f.k.SetFill(255, ColorYellow, ColorBlack);
        QCOMPARE(f.k.Fill().Color(), f.k.TableColor(ColorYellow));
        QCOMPARE(f.k.Fill().BorderStyle(), PenStyle::Solid);
    }

    void setLineStyle_data()
    {
        QTest::addColumn<LineStyle>("style");
        QTest::addColumn<PenStyle>("expected");
        QTest::newRow("solid") << LineStyle::Solid << PenStyle::Solid;
        QTest::newRow("dash") << LineStyle::Dash << PenStyle::Dash;
        QTest::newRow("dot") << LineStyle::Dot << PenStyle::Dot;
        QTest::newRow("dash-dot") << LineStyle::DashDot << PenStyle::DashDot;
        QTest::newRow("dash-dot-dot") << LineStyle::DashDotDot << PenStyle::DashDotDot;
    }
    void setLineStyle()
    {
        QFETCH(LineStyle, style);
        QFETCH(PenStyle, expected);
        Fixture f;
        // Starts from a style that no row expects, so the solid row cannot pass merely because the
        // pen was solid already.
        f.canvas.penStyle = PenStyle::Clear;
        f.k.SetLineStyle(style);
        QCOMPARE(f.canvas.penStyle, expected);
    }

    void dashedLineThroughTheKernel()
    {
        Fixture f;
        f.k.SetLineStyle(LineStyle::Dash);
        f.k.DrawLine(0, 5, 60, 5, ColorBlack);
        // The dash pattern repeats every 24 pixels, 18 drawn and 6 left: 0 to 17 are painted, 18
        // to 23 are not, and 24 starts the next dash. The loop stops before 60 because a line
        // leaves out its end point.
        for (int x = 0; x < 60; ++x)
            QCOMPARE(f.canvas.pixel(x, 5) != White, x % 24 < 18);
    }

    void drawLineLeavesThePenColour()
    {
        Fixture f;
        f.k.SetLineWidth(1);
        f.k.DrawLine(0, 0, 10, 0, ColorRed);
        QCOMPARE(f.canvas.penColor, f.k.TableColor(ColorRed));
        QCOMPARE(f.canvas.pixel(9, 0), f.k.TableColor(ColorRed));
        QCOMPARE(f.canvas.pixel(10, 0), White);
        QCOMPARE(Painted(f.canvas), Rect(0, 0, 9, 0));
    }

    void wideLineThroughTheKernel()
    {
        Fixture f;
        f.k.SetLineWidth(3);
        QCOMPARE(f.canvas.penWidth, 3);
        f.k.DrawLine(50, 20, 50, 30, ColorBlue);
        // The 3-pixel pen adds one pixel on each side: x 50 becomes 49 to 51, and y 20 to 29, the
        // end point being left out, becomes 19 to 30.
        QCOMPARE(Painted(f.canvas), Rect(49, 19, 51, 30));
    }

    // The program's dots: radius 2 with a 1-pixel solid pen stay inside the
    // box 98..102 (right and bottom excluded), 8 outline pixels round 4 inside;
    // a wider pen reaches beyond the box and a dotted one leaves 3 gaps.
    void drawEllipse_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<LineStyle>("style");
        QTest::addColumn<QRect>("extent");  // bounding box of the painted pixels
        QTest::addColumn<int>("outline");   // pixels in the border colour
        QTest::addColumn<int>("inside");    // pixels in the fill colour
        // A QRect made from two points includes both, so this is 4 x 4 pixels. Less its corners
        // that is 12, the sum of outline and inside in both 1-pixel rows; the dotted pen's 3 gaps
        // show the fill colour.
        const QRect box(QPoint(98, 98), QPoint(101, 101));
        const QRect wider(QPoint(97, 97), QPoint(102, 102));
        QTest::newRow("1 px solid") << 1 << LineStyle::Solid << box << 8 << 4;
        QTest::newRow("1 px dotted") << 1 << LineStyle::Dot << box << 5 << 7;
        QTest::newRow("3 px solid") << 3 << LineStyle::Solid << wider << 32 << 0;  // 6 x 6 less the corners
        QTest::newRow("3 px dotted is solid") << 3 << LineStyle::Dot << wider << 32 << 0;
    }
    void drawEllipse()
    {
        QFETCH(int, width);
        QFETCH(LineStyle, style);
        QFETCH(QRect, extent);
        QFETCH(int, outline);
        QFETCH(int, inside);
        Fixture f;
        f.k.SetLineWidth(width);
        f.k.SetLineStyle(style);
        f.k.SetFill(255, ColorRed, ColorBlue);
        // A colour that is neither border nor fill, so the checks can tell that the outline
        // ignores the pen's colour and that the pen gets it back afterwards.
        f.canvas.penColor = Pack(1, 2, 3);
        f.k.DrawEllipse(100, 100, 2, 2);
        const PixelSet got = Painted(f.canvas);
        // A null rectangle adds nothing to a union, so the box grows from the first painted pixel.
        QRect painted;
        int border = 0, fill = 0;
        for (auto [x, y] : got) {
            painted |= QRect(x, y, 1, 1);
            const PackedColor p = f.canvas.pixel(x, y);
            QVERIFY(p == f.k.TableColor(ColorBlue) || p == f.k.TableColor(ColorRed));
            (p == f.k.TableColor(ColorBlue) ? border : fill) += 1;
        }
        QCOMPARE(painted, extent);
        QCOMPARE(border, outline);
        QCOMPARE(fill, inside);
        // The outermost points on the four sides. They are not symmetric about 100, because the
        // right and bottom edges of the box are excluded.
        QVERIFY(got.count({98, 100}) && got.count({101, 100}) && got.count({100, 98}) && got.count({100, 101}));
        QCOMPARE(f.canvas.pixel(101, 100), f.k.TableColor(ColorBlue));  // outline in the border colour
        QCOMPARE(f.canvas.penColor, Pack(1, 2, 3));
        QCOMPARE(f.canvas.brushColor, f.k.TableColor(ColorRed));
        QCOMPARE(f.canvas.penWidth, width);
    }

    void fillBar_data()
    {
        QTest::addColumn<int>("border");
        QTest::addColumn<LineStyle>("styleBefore");
        QTest::addColumn<bool>("bordered");
        QTest::newRow("border, solid pen") << int(ColorBlack) << LineStyle::Solid << true;
        QTest::newRow("border, under dash-dot") << int(ColorBlack) << LineStyle::DashDot << true;
        // The border has the fill's own colour number here, which SetFill takes to mean no border.
        QTest::newRow("no border") << int(ColorGreen) << LineStyle::Solid << false;
        QTest::newRow("no border, under dot") << int(ColorGreen) << LineStyle::Dot << false;
    }
    void fillBar()
    {
        QFETCH(int, border);
        QFETCH(LineStyle, styleBefore);
        QFETCH(bool, bordered);
        Fixture f;
        f.k.SetLineStyle(styleBefore);
        const PenStyle style = f.canvas.penStyle;
        f.k.SetFill(255, ColorGreen, border);
        // Overwritten after SetFill, so a green bar proves that FillBar uses the fill kept by the
        // kernel and not the canvas's brush. The same odd colour must be back at the end.
        f.canvas.brushColor = Pack(7, 7, 7);
        f.canvas.penColor = Pack(1, 2, 3);
        f.k.FillBar(10, 10, 20, 10);
        if (bordered) {
            // Fill 10..29 x 10..19, and the solid border closes the right and bottom edges.
            QCOMPARE(Painted(f.canvas), Rect(10, 10, 30, 20));
            // Each edge pixel is checked, so a border drawn with the dash-dot pen of the second
            // row would show its gaps here.
            for (int x = 10; x <= 30; ++x) {
                QCOMPARE(f.canvas.pixel(x, 10), f.k.TableColor(ColorBlack));
                QCOMPARE(f.canvas.pixel(x, 20), f.k.TableColor(ColorBlack));
            }
            for (int y = 10; y <= 20; ++y) {
                QCOMPARE(f.canvas.pixel(10, y), f.k.TableColor(ColorBlack));
                QCOMPARE(f.canvas.pixel(30, y), f.k.TableColor(ColorBlack));
            }
            QCOMPARE(f.canvas.pixel(20, 15), f.k.TableColor(ColorGreen));
            // Drawing a border leaves the pen in the border colour; without a border the pen
            // colour is untouched. The pen style and the brush are put back in both cases.
            QCOMPARE(f.canvas.penColor, f.k.TableColor(ColorBlack));
        } else {
            QCOMPARE(Painted(f.canvas), Rect(10, 10, 29, 19));
            QCOMPARE(f.canvas.pixel(10, 10), f.k.TableColor(ColorGreen));
            QCOMPARE(f.canvas.penColor, Pack(1, 2, 3));
        }
        QCOMPARE(f.canvas.penStyle, style);
        QCOMPARE(f.canvas.brushColor, Pack(7, 7, 7));
    }

    void clearGraphics()
    {
        Fixture f;
        // Smaller than the 200 x 150 canvas, so the check on the painted pixels shows that
        // clearing stops at the display size.
        f.k.SetDisplaySize(150, 100);
        f.k.Program().Status.SetCaption(QStringLiteral(" Input "));
        f.canvas.brushColor = Pack(7, 7, 7);
        f.canvas.penColor = Pack(1, 2, 3);
        f.k.ClearGraphics();
        QVERIFY(f.k.Program().Status.Caption().isEmpty());
        QCOMPARE(Painted(f.canvas), Rect(0, 0, 149, 99));
        QCOMPARE(f.canvas.pixel(149, 99), Pack(10, 20, 30));
        QCOMPARE(f.canvas.brushColor, Pack(7, 7, 7));
        QCOMPARE(f.canvas.penColor, Pack(1, 2, 3));
        // The window's colour is looked up at each clear, so a change takes effect with the next
        // one.
        f.host.SetWindowColor(Pack(0, 0, 0));
        f.k.ClearGraphics();
        QCOMPARE(f.canvas.pixel(0, 0), Pack(0, 0, 0));
    }

    void primitivesWithoutASurfaceDoNothing()
    {
        FixedHost host(100, 100);
        ProgramContext context;
        // AttachSurface is not called, so the drawing calls below have no canvas. Clearing must
        // still empty the status caption, and SetFill must still record its colours.
        Kernel k(host, context);
        k.SetDisplaySize(100, 100);
        k.Program().Status.SetCaption(QStringLiteral("x"));
        k.SetLineStyle(LineStyle::Dash);
        k.SetLineWidth(3);
        k.DrawLine(0, 0, 10, 10, ColorRed);
        k.DrawEllipse(5, 5, 2, 2);
        k.SetFill(100, ColorWhite, ColorBlack);
        k.FillBar(0, 0, 10, 10);
        k.ClearGraphics();
        QVERIFY(k.Program().Status.Caption().isEmpty());
        QCOMPARE(k.Fill().BorderColor(), ColorBlack);  // kernel state still follows
    }

    void coloursOutsideTheTableWrap()
    {
        Fixture f;
        f.k.DrawLine(0, 0, 5, 0, ColorRed + 256);
        QCOMPARE(f.canvas.pixel(0, 0), f.k.TableColor(ColorRed));
        // -256 + ColorBlue wraps to ColorBlue, and 1000 wraps to entry 232 (1000 - 3 x 256).
        f.k.SetFill(255, -256 + ColorBlue, 1000);
        QCOMPARE(f.k.Fill().Color(), f.k.TableColor(ColorBlue));
        f.k.FillBar(20, 20, 5, 5);
        // This is the bar's corner and so belongs to its border, which shows the wrapped border
        // colour.
        QCOMPARE(f.canvas.pixel(20, 20), f.k.TableColor(1000));
    }

    void hugeCoordinatesAreSafe()
    {
        Fixture f;
        const int big = std::numeric_limits<int>::max();
        f.k.SetFill(255, ColorRed, ColorBlack);
        // Start plus size is beyond the range of int here, as are the ellipse's edges and the
        // length of the line below.
        f.k.FillBar(big - 5, big - 5, big, big);
        f.k.DrawEllipse(big, -big, big, big);
        f.k.DrawLine(-big, 10, big, 10, ColorBlack);
        // The line is about 4.29 billion pixels long, yet the part that crosses the canvas must
        // still be drawn.
        QCOMPARE(f.canvas.pixel(100, 10), f.k.TableColor(ColorBlack));
    }
};

QTEST_MAIN(TestPrimitives)
#include "tst_primitives.moc"
