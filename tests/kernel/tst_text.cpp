// Text output: anchoring of plain and rotated text, the text cursor and font size.
// Expected positions come from the measured font, never from fixed pixel sizes.
#include "kernel/kernel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <latch>
#include <thread>

using namespace lumorra;

namespace {

// Draws text through a Kernel onto an off-screen Canvas and checks the result pixel by pixel. Each
// test builds its own Fixture, draws, and uses PaintedBox to find the rectangle of all pixels that
// are no longer white. Because text stands on a coloured box, that rectangle is the whole text
// cell, blanks included, and can be compared with positions worked out from the canvas's own text
// measurements. Other tests compare whole pictures, read the text cursor, or check which canvas
// settings a call leaves changed.
const PackedColor White = Pack(255, 255, 255);
const PackedColor Back = Pack(0, 200, 0);

// The kernel is declared last because its initialiser binds to host and context, and members are
// built in declaration order. Destruction runs the other way, so the kernel goes before the canvas
// attached to it.
struct Fixture {
    FixedHost host;
    Canvas canvas;
    ProgramContext context;
    Kernel k{host, context};
    explicit Fixture(int width = 400, int height = 300) : host(width, height), canvas(width, height)
    {
        // Entry 40 set before the surface is attached, which would read it back on its corner pixel.
        k.ResetColorTable();
        k.SetPaletteEntry(40, 1, RedOf(Back), GreenOf(Back), BlueOf(Back));
        k.AttachSurface(&canvas);
        k.SetDisplaySize(width, height);
        // The back colour is given as a table index, so entry 40 must hold Back before any text is
        // drawn. Every text box then differs from the white surface.
        k.SetBackColor(40);
        // Needs the attached surface: without one the call leaves the character cell as it was,
        // which textWithoutASurfaceDoesNothing relies on.
        k.SetFontSize(10);
    }
};

// Bounding box of everything drawn on the white surface.
QRect PaintedBox(const Canvas& c)
{
    // The bounds start inside out, so the first painted pixel sets all four. If nothing is
    // painted, right is still -1 and marks the empty case.
    int left = c.width(), top = c.height(), right = -1, bottom = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) != White) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Both corners belong to the rectangle, so a single painted pixel gives a size of 1 x 1. An
    // untouched surface gives a null QRect, whose isValid() is false.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Half of v rounded to the nearest integer, an exact half to the even neighbour.
int HalfToEven(int v)
{
    // For v = 7 the half is 3, which is odd, and becomes 4; for v = 5 it is 2 and stays. Even v
    // has no remainder and is halved exactly. Holds for the non-negative widths and heights passed
    // in here.
    int half = v / 2;
    if (v % 2 != 0 && half % 2 != 0)
        ++half;
    return half;
}

// Takes the name and weight from the canvas font but the pixel size from the wanted cell height,
// so it measures the font that rotated text is expected to use.
QFontMetrics RotatedMetrics(const CanvasFont& f, int cell)
{
    return QFontMetrics(Canvas::exactFont(f.name, f.bold, Canvas::pixelSizeForCell(f.name, f.bold, cell)));
}

// The order matters to TextPage, which picks entries by index, as well as to the order of the data
// rows.
constexpr AlignH Across[] = {AlignH::Left, AlignH::Centre, AlignH::Right};
constexpr AlignV Upright[] = {AlignV::Bottom, AlignV::Centre, AlignV::Top};

// Overloaded on the enum type to give each data row a distinct label, such as "left, bottom".
// Values outside the enumerators still get a printable word.
const char* Name(AlignH h)
{
    return h == AlignH::Left ? "left" : h == AlignH::Centre ? "centre" : h == AlignH::Right ? "right" : "other";
}

const char* Name(AlignV v)
{
    return v == AlignV::Bottom ? "bottom" : v == AlignV::Centre ? "centre" : v == AlignV::Top ? "top" : "other";
}

// A page of every kind of text, in sizes and angles that no other test draws,
// so that fonts are measured afresh the first time it is drawn.
QImage TextPage()
{
    // Each call has its own kernel and canvas, so two threads running this share only what text
    // drawing keeps outside those objects.
    Fixture f(420, 320);
    for (int size = 31; size <= 46; ++size) {
        f.canvas.font.bold = size % 2 != 0;
        f.k.SetFontSize(size);
        // The two indices run one apart: size 31 gives centre with top, 32 right with bottom, 33
        // left with centre, and then the cycle repeats.
        f.k.SetTextAlign(Across[size % 3], Upright[(size + 1) % 3]);
        // Moves down the page with the size, from (10, 20) at size 31 to (115, 245) at size 46, so
        // the texts overlap only in part and most stay visible.
        f.k.TextAt(10 + 7 * (size - 31), 20 + 15 * (size - 31), QStringLiteral("Licht %1").arg(size), ColorRed);
        // The angles run from 713 to 1058 degrees, past a full turn, and are never a quarter turn.
        f.k.TextRotatedAt(210, 160, 23 * size, QStringLiteral("Kamera"), ColorBlue);
        f.k.TextUpAt(400, 300, QStringLiteral("Bild"), ColorBlack);
        // Continues from the cursor left by the previous word, so a single wrongly measured width
        // would shift all the words after it.
        f.k.WriteText(QStringLiteral("Stab "));
    }
    return f.canvas.image();
}

} // namespace

// Lets addColumn and QFETCH carry the enumerations. The macro has to stand at global scope, hence
// the qualified names, and before the test class uses the types.
Q_DECLARE_METATYPE(lumorra::AlignH)
Q_DECLARE_METATYPE(lumorra::AlignV)

class TestText : public QObject {
    Q_OBJECT
private slots:
    // Nine rows for the combinations plus one for codes outside the enumerations; Qt Test runs
    // textAtAnchoring once for each.
    void textAtAnchoring_data()
    {
        QTest::addColumn<AlignH>("h");
        QTest::addColumn<AlignV>("v");
        for (AlignH h : Across)
            for (AlignV v : Upright)
                QTest::addRow("%s, %s", Name(h), Name(v)) << h << v;
        // A value outside the enumerations stands as left and top.
        QTest::newRow("other codes: left and top") << static_cast<AlignH>(7) << static_cast<AlignV>(9);
    }
    void textAtAnchoring()
    {
        QFETCH(AlignH, h);
        QFETCH(AlignV, v);
        Fixture f;
        const QString text = QStringLiteral("Anchor 42");
        // Measured on the same canvas and with the same font that TextAt then draws in, so the
        // test holds whatever font the machine provides.
        const int w = f.canvas.textWidth(text), ht = f.canvas.textHeight(text);
        f.k.SetTextAlign(h, v);
        f.k.TextAt(200, 150, text, ColorRed);
        // Halves are cut off by integer division: a width of 55 centred on 200 begins at 173.
        // Codes that match no comparison fall through to left and top, as the extra data row
        // expects.
        const int x = h == AlignH::Centre ? 200 - w / 2 : h == AlignH::Right ? 200 - w : 200;
        const int y = v == AlignV::Bottom ? 150 - ht : v == AlignV::Centre ? 150 - ht / 2 : 150;
        // The box is filled over the full advance and height, so the painted rectangle equals the
        // measured cell and not just the extent of the glyphs.
        QCOMPARE(PaintedBox(f.canvas), QRect(x, y, w, ht));
        QCOMPARE(f.canvas.pixel(x, y), Back);  // opaque box in BackColor
    }

    // An axis label at the surface's edge is moved in to be whole: where the
    // measured font says it would begin left of 0 it begins at 0 (its minus
    // sign kept), past the right edge it ends there; one that fits, or whose
    // only overhang is a field's blank padding, stands as TextAt puts it.
    void wholeTextAt_data()
    {
        // The place column tells wholeTextAt which reference picture to draw: the same call
        // through TextAt, or the text set flush with one edge.
        QTest::addColumn<AlignH>("h");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place");
        // Holds only while the text is wider than the 20 pixels left of its anchor; the same goes
        // for the half widths in the two centred rows.
        QTest::newRow("long label left of the axis") << AlignH::Right << 20 << "-200000" << "left edge";
        QTest::newRow("short label left of the axis") << AlignH::Right << 200 << "-25" << "as TextAt";
        QTest::newRow("centred at the left edge") << AlignH::Centre << 3 << "-1250000" << "left edge";
        QTest::newRow("centred at the right edge") << AlignH::Centre << 398 << "1000000" << "right edge";
        // Too wide for both edges at once, so one has to give way: the text begins at 0 and loses
        // its right end.
        QTest::newRow("wider than the surface") << AlignH::Right << 399 << QString(80, QLatin1Char('8')) << "left edge";
        // The cell begins left of 0, but only its leading blanks are cut off, so the text must not
        // be moved.
        QTest::newRow("blank padding off the surface") << AlignH::Right << 30 << "        -5" << "as TextAt";
    }
    void wholeTextAt()
    {
        QFETCH(AlignH, h);
        QFETCH(int, x);
        QFETCH(QString, text);
        QFETCH(QString, place);
        // Two equal fixtures: one draws with the call under test, the other builds the wanted
        // picture with TextAt, whose anchoring is tested on its own.
        Fixture whole, expected;
        whole.k.SetTextAlign(h, AlignV::Top);
        whole.k.WholeTextAt(x, 100, text, ColorRed);
        const int w = whole.canvas.textWidth(text);
        if (place == "as TextAt") {
            expected.k.SetTextAlign(h, AlignV::Top);
            expected.k.TextAt(x, 100, text, ColorRed);
        } else {
            // Left alignment makes x the first column of the cell. At the right edge 400 - w puts
            // the last column on 399, the last one of the surface.
            expected.k.SetTextAlign(AlignH::Left, AlignV::Top);
            expected.k.TextAt(place == "left edge" ? 0 : 400 - w, 100, text, ColorRed);
        }
        // Comparing the full pictures also catches stray pixels outside the text cell.
        QCOMPARE(whole.canvas.image(), expected.canvas.image());
    }

    // The two settings behave differently: the text colour stays behind in the canvas font, while
    // the brush used for the box is put back.
    void textAtLeavesFontColourAndRestoresBrush()
    {
        Fixture f;
        // A colour that neither the box nor the text uses, so a brush left changed cannot pass
        // unnoticed.
        f.canvas.brushColor = Pack(7, 7, 7);
        f.k.TextAt(10, 50, QStringLiteral("abc"), ColorBlue);
        QCOMPARE(f.canvas.font.color, f.k.TableColor(ColorBlue));
        QCOMPARE(f.canvas.brushColor, Pack(7, 7, 7));
        bool textColour = false;
        const QRect box = PaintedBox(f.canvas);
        // The comparison binds tighter than |=, so one pixel of exactly the text colour is enough
        // to set the flag.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                textColour |= f.canvas.pixel(x, y) == f.k.TableColor(ColorBlue);
        QVERIFY(textColour);
    }

    // Only quarter turns, 36 rows in all: at these angles the cell stays parallel to the surface's
    // edges, and one corner of the painted box is the corner the anchor refers to.
    void rotatedAnchoring_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<AlignH>("h");
        QTest::addColumn<AlignV>("v");
        for (int angle : {0, 90, 180, 270})
            for (AlignH h : Across)
                for (AlignV v : Upright)
                    QTest::addRow("%d deg, %s, %s", angle, Name(h), Name(v)) << angle << h << v;
    }
    void rotatedAnchoring()
    {
        QFETCH(int, angle);
        QFETCH(AlignH, h);
        QFETCH(AlignV, v);
        Fixture f;
        const QString text = QStringLiteral("Rot 7");
        // These are the sizes of the plain text, and the anchor is shifted by them. The rotated
        // text is drawn in a font chosen by cell height and may differ in size, so only one corner
        // is compared and not the whole box.
        const int w = f.canvas.textWidth(text), ht = f.canvas.textHeight(text);
        f.k.SetTextAlign(h, v);
        f.k.TextRotatedAt(200, 150, angle, text, ColorBlack);
        // The anchor moves back along the base line and down along the upward direction.
        const int along = h == AlignH::Centre ? HalfToEven(w) : h == AlignH::Right ? w : 0;
        const int up = v == AlignV::Bottom ? ht : v == AlignV::Centre ? HalfToEven(ht) : 0;
        QPoint corner;
        const QRect box = PaintedBox(f.canvas);
        // Angles turn anticlockwise. The corner where the text starts moves from top left at 0 to
        // bottom left, bottom right and top right. Where a right or bottom side is meant, 1 is
        // added because QRect gives the last painted pixel and not the edge beyond it.
        switch (angle) {
        case 0:
            QCOMPARE(QPoint(box.left(), box.top()), QPoint(200 - along, 150 - up));
            break;
        case 90:  // reads upwards: base line points up, "up" points left
            QCOMPARE(QPoint(box.left(), box.bottom() + 1), QPoint(200 - up, 150 + along));
            break;
        case 180:
            // Upside down, both shifts change sign: the text extends left and up from its corner.
            QCOMPARE(QPoint(box.right() + 1, box.bottom() + 1), QPoint(200 + along, 150 + up));
            break;
        case 270:
            // Reads downwards: the base line points down and "up" points right, so moving back
            // along the text means a smaller y.
            QCOMPARE(QPoint(box.right() + 1, box.top()), QPoint(200 + up, 150 - along));
            break;
        }
    }

    // With a height of 15, TextAt moves up by 7 and the rotated text by 8; with 17 both move up by
    // 8.
    void verticalCentreRoundsDifferentlyFromTextAt()
    {
        // TextAt halves the height by integer division, the rotated text rounds half
        // to even: for heights 4k+3 they differ by one, for 4k+1 they agree.
        for (int wanted : {3, 1}) {
            Fixture f;
            int size = 6;
            f.k.SetFontSize(size);
            // Looks for a size whose measured height leaves the wanted remainder, since that
            // depends on the installed font. It gives up at 40.
            while (size < 40 && f.canvas.textHeight("T") % 4 != wanted)
                f.k.SetFontSize(++size);
            // The loop also ends at size 40 without a match, so the height is tested again. QSKIP
            // leaves the whole function, including a remainder not yet tried.
            if (f.canvas.textHeight("T") % 4 != wanted)
                QSKIP("no font size with a suitable height");
            const int ht = f.canvas.textHeight("T");
            f.k.SetTextAlign(AlignH::Left, AlignV::Centre);
            f.k.TextAt(20, 100, QStringLiteral("Mid"), ColorBlack);
            QCOMPARE(PaintedBox(f.canvas).top(), 100 - ht / 2);
            Fixture g;
            g.k.SetFontSize(size);
            g.k.SetTextAlign(AlignH::Left, AlignV::Centre);
            g.k.TextRotatedAt(20, 100, 0, QStringLiteral("Mid"), ColorBlack);
            // For a height of 15 the plain text begins at row 93 and the rotated one at row 92.
            QCOMPARE(PaintedBox(g.canvas).top(), 100 - ht / 2 - (wanted == 3 ? 1 : 0));
        }
    }

    // The expected cell is 1.6 pixels for each point, rounded to the nearest integer. No row falls
    // on an exact half, so the treatment of ties is not settled here.
    void rotatedCellHeightFromPointSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("cell");
        QTest::newRow("9 pt: 14.4 gives 14") << 9 << false << 14;
        QTest::newRow("10 pt bold: 16") << 10 << true << 16;
        QTest::newRow("12 pt: 19.2 gives 19") << 12 << false << 19;
        QTest::newRow("20 pt: 32") << 20 << false << 32;
    }
    void rotatedCellHeightFromPointSize()
    {
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(int, cell);
        Fixture f;
        f.canvas.font.bold = bold;
        f.k.SetFontSize(size);
        const QString text = QStringLiteral("Cell");
        f.k.TextRotatedAt(50, 50, 0, text, ColorBlack);
        const QFontMetrics fm = RotatedMetrics(f.canvas.font, cell);
        // At angle 0 the painted box is the unturned cell: as wide as the advance and as high as
        // ascent plus descent. Comparing sizes alone keeps anchoring out of this test.
        QCOMPARE(PaintedBox(f.canvas).size(), QSize(fm.horizontalAdvance(text), fm.ascent() + fm.descent()));
    }

    // Unlike TextAt, the rotated call leaves the canvas font's colour as it was, besides restoring
    // the brush.
    void rotatedTextKeepsFontAndBrush()
    {
        Fixture f;
        f.canvas.brushColor = Pack(7, 7, 7);
        f.canvas.font.color = Pack(1, 2, 3);
        // A slanted angle, because blended edge pixels would show up here if the turned text were
        // smoothed.
        f.k.TextRotatedAt(100, 100, 33, QStringLiteral("slanted"), ColorRed);
        QCOMPARE(f.canvas.brushColor, Pack(7, 7, 7));
        QCOMPARE(f.canvas.font.color, Pack(1, 2, 3));
        QCOMPARE(f.canvas.font.size, 10);
        // The text colour is drawn, and nothing but text colour and background.
        bool red = false;
        const QRect box = PaintedBox(f.canvas);
        // With a null box the loops below would run over no pixels at all and check nothing.
        QVERIFY(box.isValid());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const PackedColor p = f.canvas.pixel(x, y);
                // White is allowed because a slanted cell leaves the corners of its bounding box
                // unpainted.
                QVERIFY(p == White || p == Back || p == f.k.TableColor(ColorRed));
                red |= p == f.k.TableColor(ColorRed);
            }
        QVERIFY(red);
    }

    void rotatedTextIsCutAt250Characters()
    {
        // The surface has to be wider than 250 characters. On a narrower one both pictures would
        // end at the edge and agree even if nothing were cut.
        Fixture full(4000, 40), cut(4000, 40);
        const QString text = QString(300, QChar('W'));
        full.k.SetTextAlign(AlignH::Left, AlignV::Top);
        cut.k.SetTextAlign(AlignH::Left, AlignV::Top);
        full.k.TextRotatedAt(2, 2, 0, text, ColorBlack);
        cut.k.TextRotatedAt(2, 2, 0, text.left(250), ColorBlack);
        QVERIFY(PaintedBox(full.canvas).isValid());
        QCOMPARE(full.canvas.image(), cut.canvas.image());
    }

    // Three rows are enough to use each horizontal and each vertical anchoring once.
    void textUpAt_data()
    {
        QTest::addColumn<AlignH>("h");
        QTest::addColumn<AlignV>("v");
        QTest::newRow("centre, bottom") << AlignH::Centre << AlignV::Bottom;
        QTest::newRow("right, centre") << AlignH::Right << AlignV::Centre;
        QTest::newRow("left, top") << AlignH::Left << AlignV::Top;
    }
    void textUpAt()
    {
        QFETCH(AlignH, h);
        QFETCH(AlignV, v);
        Fixture f;
        const QString text = QStringLiteral("y-axis");
        const int w = f.canvas.textWidth(text), ht = f.canvas.textHeight(text);
        f.canvas.brushColor = Pack(7, 7, 7);
        f.k.SetTextAlign(h, v);
        f.k.TextUpAt(100, 200, text, ColorBlack);
        // The same geometry as 90 degrees in rotatedAnchoring: horizontal alignment shifts the
        // text down the surface, vertical alignment shifts it left.
        const int down = h == AlignH::Centre ? HalfToEven(w) : h == AlignH::Right ? w : 0;
        const int left = v == AlignV::Bottom ? ht : v == AlignV::Centre ? HalfToEven(ht) : 0;
        const QRect box = PaintedBox(f.canvas);
        QCOMPARE(box.left(), 100 - left);
        QCOMPARE(box.bottom() + 1, 200 + down);
        QVERIFY(box.height() > box.width());  // it reads upwards
        QCOMPARE(f.canvas.brushColor, Pack(7, 7, 7));
    }

    void writeTextWraps_data()
    {
        QTest::addColumn<int>("beyond");  // how far the text would pass the right edge
        QTest::addColumn<bool>("wraps");
        // The text ends on column 299, the last one inside the 300 wide window, and must stay on
        // its line.
        QTest::newRow("fits exactly") << 0 << false;
        QTest::newRow("one pixel more") << 1 << true;
        QTest::newRow("well inside") << -40 << false;
    }
    void writeTextWraps()
    {
        QFETCH(int, beyond);
        QFETCH(bool, wraps);
        Fixture f(400, 300);
        // Wrapping goes by the host's window width. With one pixel too many the word would still
        // fit the 400 wide surface, so wrapping there shows that the surface is not what counts.
        f.host.Resize(300, 300);  // the window is narrower than the surface
        const QString text = QStringLiteral("word");
        const int w = f.canvas.textWidth(text), ht = f.canvas.textHeight(text);
        const int startX = 300 - w + beyond;
        f.k.SetTextCursor(startX, 100);
        f.k.WriteText(text);
        // A wrapped word starts one character width in, not at column 0, and one character height
        // further down.
        const int x = wraps ? f.k.CharWidth() : startX;
        const int lineY = wraps ? 100 + f.k.CharHeight() : 100;
        QCOMPARE(f.k.Text().CursorX(), x + w);
        QCOMPARE(f.k.Text().CursorY(), lineY);
        // Drawn one line below the cursor, standing on that line.
        QCOMPARE(PaintedBox(f.canvas), QRect(x, lineY + f.k.CharHeight() - ht, w, ht));
        QCOMPARE(f.canvas.font.color, f.k.TableColor(ColorBlack));
    }

    void writeTextWordAfterWord()
    {
        Fixture f;
        f.k.SetTextCursor(f.k.CharWidth(), f.k.CharHeight());
        f.k.WriteText(QStringLiteral("one "));
        f.k.WriteText(QStringLiteral("two"));
        // The blank at the end of "one " counts in its width, and the kernel adds no gap of its
        // own between words.
        QCOMPARE(f.k.Text().CursorX(), f.k.CharWidth() + f.canvas.textWidth("one ") + f.canvas.textWidth("two"));
        QCOMPARE(f.k.Text().CursorY(), f.k.CharHeight());
    }

    void writeTextLine_data()
    {
        QTest::addColumn<int>("cursorY");
        QTest::addColumn<bool>("movesDown");
        QTest::newRow("well above") << 50 << true;
        // The comparison is strict: 299 is still above the bottom at 300 and the cursor moves
        // down, although that takes it past the surface.
        QTest::newRow("just above") << 299 << true;
        QTest::newRow("at the bottom") << 300 << false;
        QTest::newRow("below") << 340 << false;
    }
    void writeTextLine()
    {
        QFETCH(int, cursorY);
        QFETCH(bool, movesDown);
        Fixture f(400, 300);
        const QString text = QStringLiteral("line");
        const int w = f.canvas.textWidth(text), ht = f.canvas.textHeight(text);
        f.k.SetTextCursor(37, cursorY);
        f.k.WriteTextLine(text);
        // The column goes back to one character width in every row, also where the cursor does not
        // move down.
        QCOMPARE(f.k.Text().CursorX(), f.k.CharWidth());
        QCOMPARE(f.k.Text().CursorY(), movesDown ? cursorY + f.k.CharHeight() : cursorY);
        // The text stands on the cursor's own row, its cell ending at 49. WriteText differs: it
        // draws its word one line further down.
        if (cursorY == 50)
            QCOMPARE(PaintedBox(f.canvas), QRect(37, 50 - ht, w, ht));
    }

    // Pixels are points times 4/3, rounded: 10 points make 13.33 and so 13 pixels.
    void setFontSizeMeasuresT_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pixels");
        QTest::newRow("9 pt") << 9 << 12;
        QTest::newRow("10 pt") << 10 << 13;
        QTest::newRow("12 pt") << 12 << 16;
        QTest::newRow("24 pt") << 24 << 32;
    }
    void setFontSizeMeasuresT()
    {
        QFETCH(int, size);
        QFETCH(int, pixels);
        Fixture f;
        f.k.SetFontSize(size);
        QCOMPARE(f.canvas.font.size, size);
        const QFontMetrics fm(Canvas::exactFont(f.canvas.font.name, false, pixels));
        // The character width is the advance of the letter T, and the height is ascent plus
        // descent without any line spacing.
        QCOMPARE(f.k.CharWidth(), fm.horizontalAdvance(QStringLiteral("T")));
        QCOMPARE(f.k.CharHeight(), fm.ascent() + fm.descent());
    }

    void useWindowFont()
    {
        // Whatever font the canvas had, it gets the window's, and the cell is measured anew.
        Fixture f;
        // Every field differs from the window font, so one that is not reset fails its own
        // comparison below.
        f.canvas.font = CanvasFont{QStringLiteral("Times New Roman"), 24, true, Pack(255, 0, 0)};
        f.k.SetFontSize(24);
        const int bigHeight = f.k.CharHeight();
        f.k.UseWindowFont();
        QCOMPARE(f.canvas.font.name, QStringLiteral("Courier New"));
        QCOMPARE(f.canvas.font.size, 10);
        QVERIFY(!f.canvas.font.bold);
        QCOMPARE(f.canvas.font.color, Pack(0, 0, 0));
        const QFontMetrics fm(Canvas::exactFont(QStringLiteral("Courier New"), false, 13));
        QCOMPARE(f.k.CharWidth(), fm.horizontalAdvance(QStringLiteral("T")));
        QCOMPARE(f.k.CharHeight(), fm.ascent() + fm.descent());
        // Fails if only the font were exchanged and the cell of the 24 point font kept.
        QVERIFY(f.k.CharHeight() < bigHeight);
    }

    void twoThreadsDrawTextAtOnce()
    {
        // Frames are rendered off screen in a worker thread while the window
        // draws: two kernels drawing text at once draw what one alone does.
        QImage pages[2];
        // Holds both threads until the second has arrived, so that their first measuring of the
        // fonts overlaps as far as possible.
        std::latch start(2);
        std::thread first([&] { start.arrive_and_wait(); pages[0] = TextPage(); });
        std::thread second([&] { start.arrive_and_wait(); pages[1] = TextPage(); });
        first.join();
        second.join();
        // Drawn after the threads on purpose: drawn first, it would leave them fonts that are
        // already measured.
        const QImage alone = TextPage();
        // Three blank pages would be equal too, so the page must first be seen to hold text.
        QVERIFY(PaintedBox(Canvas(alone)).width() > 200);
        QCOMPARE(pages[0], alone);
        QCOMPARE(pages[1], alone);
    }

    void keptTextDrawsWhatQtDraws_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::newRow("label") << QStringLiteral("-150") << 10 << false;
        QTest::newRow("key, bold") << QStringLiteral("outline of the photograph") << 10 << true;
        QTest::newRow("large, descenders") << QStringLiteral("Rüge gjpq|()") << 24 << false;
        // Blanks at both ends and in the middle are visible only as filled box, so this row checks
        // that the fill covers the whole advance.
        QTest::newRow("spaces") << QStringLiteral("  t  =  0.0 ") << 12 << false;
    }

    void keptTextDrawsWhatQtDraws()
    {
        // A text drawn again comes from its kept pixels: at every place, the
        // surface's edges included, they are what Qt's fill and glyphs give.
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(bool, bold);
        const int w = 160, h = 90;
        Canvas canvas(w, h);
        canvas.font = CanvasFont{QStringLiteral("Courier New"), size, bold, Pack(250, 40, 30)};
        canvas.brushColor = Pack(20, 60, 200);
        const QFont font = Canvas::qtFont(canvas.font);
        const QFontMetrics fm(font);
        const int advance = fm.horizontalAdvance(text), cell = fm.ascent() + fm.descent();
        // Besides the places at the upper left and near the bottom, the text hangs over the left
        // edge by half, the right by about two thirds, the top by half and the bottom by about two
        // thirds, so the copying of kept pixels is tried with each side cut off.
        for (const QPoint at : {QPoint(5, 5), QPoint(-advance / 2, 30), QPoint(w - advance / 3, 40),
                                QPoint(20, -cell / 2), QPoint(30, h - cell / 3), QPoint(7, 50)}) {
            QImage expected(w, h, QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                // The inner block ends the painter before the picture is compared.
                QPainter p(&expected);
                // Without smoothing a pixel has either the pen or the fill colour, which makes an
                // exact comparison possible.
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                p.setFont(font);
                p.fillRect(QRect(at.x(), at.y(), advance, cell), QColor(20, 60, 200));
                p.setPen(QColor(250, 40, 30));
                // drawText takes the height of the base line while textOut takes the top of the
                // cell, hence the added ascent.
                p.drawText(at.x(), at.y() + fm.ascent(), text);
            }
            QImage blank(w, h, QImage::Format_RGB32);
            blank.fill(Qt::white);
            // Each place starts on white again, but canvas and font stay the same, so from the
            // second place on the text is one that has been drawn before.
            canvas.setImage(blank);
            canvas.textOut(at.x(), at.y(), text);
            QVERIFY(PaintedBox(canvas).isValid());
            QVERIFY2(canvas.image() == expected, qPrintable(QStringLiteral("at %1, %2").arg(at.x()).arg(at.y())));
        }
    }

    void textWithoutASurfaceDoesNothing()
    {
        FixedHost host(100, 100);
        ProgramContext context;
        Kernel k(host, context);
        // A character cell measured on a surface that is gone again.
        Canvas measure(10, 10);
        k.AttachSurface(&measure);
        k.UseWindowFont();
        // The cell measured so far stays in the kernel. Detaching here also means the kernel holds
        // no surface when measure, declared after it, is destroyed first.
        k.AttachSurface(nullptr);
        const int cell = k.CharHeight();
        QVERIFY(cell > 0);
        k.SetDisplaySize(100, 100);
        k.TextAt(1, 1, QStringLiteral("x"), ColorRed);
        k.TextUpAt(1, 1, QStringLiteral("x"), ColorRed);
        // Neither this call nor UseWindowFont can measure without a surface, so the character cell
        // must keep its old value, as the last comparison checks.
        k.SetFontSize(20);
        k.UseWindowFont();
        k.WriteTextLine(QStringLiteral("x"));
        QCOMPARE(k.Text().CursorY(), cell);
        QCOMPARE(k.CharHeight(), cell);
    }
};

// Creates the application object that Qt's fonts need before the tests run. The moc output is
// included below it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestText)
#include "tst_text.moc"
