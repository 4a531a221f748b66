// The drawing surface: pixel rules of lines, dash patterns, wide pens,
// ellipses, fills, copies and the monochrome surface.
#include "pixelset.h"
#include "kernel/canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <set>

using namespace lumorra;

namespace {

const PackedColor White = Pack(255, 255, 255);
const PackedColor Red = Pack(255, 0, 0);
const PackedColor Blue = Pack(0, 0, 255);

QString Show(const PixelSet& s)
{
    QStringList parts;
    for (auto [x, y] : s)
        parts << QStringLiteral("(%1,%2)").arg(x).arg(y);
    return parts.join(' ');
}

// An ellipse drawn with a thin solid pen, in red on blue, on a surface with
// room around the box, so that the parts of the outline off a smaller
// surface can be seen: its pixels (fill) and its outline (ring), in the
// coordinates of the box as given.
struct ThinEllipse {
    PixelSet fill, ring;
    explicit ThinEllipse(const QRect& box)
    {
        constexpr int Pad = 64;
        Canvas c(box.right() - box.left() + 2 * Pad, box.bottom() - box.top() + 2 * Pad);
        c.penColor = Red;
        c.brushColor = Blue;
        c.ellipse(Pad, Pad, box.right() - box.left() + Pad, box.bottom() - box.top() + Pad);
        for (auto [x, y] : Painted(c)) {
            const std::pair<int, int> p{x - Pad + box.left(), y - Pad + box.top()};
            fill.insert(p);
            if (c.pixel(x, y) == Red)
                ring.insert(p);
        }
    }
};

// The pixels a round pen of this width covers around (0, 0), as a wide line paints them.
PixelSet PenDisc(int width)
{
    Canvas c(40, 40);
    c.penWidth = width;
    c.polyline({QPoint(20, 20), QPoint(21, 20)});
    PixelSet disc;
    for (auto [x, y] : Painted(c))
        disc.insert({x - 20, y - 20});
    return disc;
}

} // namespace

Q_DECLARE_METATYPE(PixelSet)
Q_DECLARE_METATYPE(std::vector<QPoint>)
Q_DECLARE_METATYPE(lumorra::PenStyle)

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void thinLines_data()
    {
        QTest::addColumn<std::vector<QPoint>>("points");
        QTest::addColumn<PixelSet>("expected");
        QTest::newRow("horizontal, end left out") << std::vector<QPoint>{{2, 3}, {6, 3}} << Rect(2, 3, 5, 3);
        QTest::newRow("horizontal reversed") << std::vector<QPoint>{{6, 3}, {2, 3}} << Rect(3, 3, 6, 3);
        QTest::newRow("vertical") << std::vector<QPoint>{{4, 1}, {4, 5}} << Rect(4, 1, 4, 4);
        QTest::newRow("vertical reversed") << std::vector<QPoint>{{4, 5}, {4, 1}} << Rect(4, 2, 4, 5);
        QTest::newRow("diagonal") << std::vector<QPoint>{{1, 1}, {5, 5}}
                                  << PixelSet{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
        QTest::newRow("anti-diagonal") << std::vector<QPoint>{{5, 1}, {1, 5}}
                                       << PixelSet{{5, 1}, {4, 2}, {3, 3}, {2, 4}};
        QTest::newRow("shallow") << std::vector<QPoint>{{0, 0}, {8, 2}}
                                 << PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}};
        QTest::newRow("steep") << std::vector<QPoint>{{0, 0}, {2, 8}}
                               << PixelSet{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}};
        // Reversed, the same pixels apart from the ends: (8,2) painted, (0,0) not.
        QTest::newRow("shallow reversed") << std::vector<QPoint>{{8, 2}, {0, 0}}
                                          << PixelSet{{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}};
        QTest::newRow("single point draws nothing") << std::vector<QPoint>{{3, 3}, {3, 3}} << PixelSet{};
        QTest::newRow("polyline joints painted once, last end not")
            << std::vector<QPoint>{{1, 1}, {4, 1}, {4, 4}} << PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}};
        QTest::newRow("clipped at the edges") << std::vector<QPoint>{{-5, 2}, {30, 2}} << Rect(0, 2, 19, 2);
    }
    void thinLines()
    {
        QFETCH(std::vector<QPoint>, points);
        QFETCH(PixelSet, expected);
        Canvas c(20, 10);
        c.penColor = Red;
        c.polyline(points);
        const PixelSet got = Painted(c);
        QVERIFY2(got == expected, qPrintable(Show(got)));
        for (auto [x, y] : got)
            QCOMPARE(c.pixel(x, y), Red);
    }

    void farAwayEndsDrawOnlyTheVisiblePart()
    {
        Canvas c(50, 50);
        c.polyline({QPoint(10, 20), QPoint(2147483647, 20)});
        QCOMPARE(Painted(c), Rect(10, 20, 49, 20));
        Canvas v(50, 50);
        v.polyline({QPoint(-2147483647 - 1, -2147483647 - 1), QPoint(2147483647, 2147483647)});
        // The long diagonal passes (near) the surface's diagonal.
        QVERIFY(!Painted(v).empty());
    }

    void dashPatterns_data()
    {
        QTest::addColumn<PenStyle>("style");
        QTest::addColumn<QList<int>>("runs");  // on, off, on, off...
        QTest::newRow("solid") << PenStyle::Solid << QList<int>{};
        QTest::newRow("dash") << PenStyle::Dash << QList<int>{18, 6};
        QTest::newRow("dot") << PenStyle::Dot << QList<int>{3, 3};
        QTest::newRow("dash-dot") << PenStyle::DashDot << QList<int>{9, 6, 3, 6};
        QTest::newRow("dash-dot-dot") << PenStyle::DashDotDot << QList<int>{9, 3, 3, 3, 3, 3};
    }
    void dashPatterns()
    {
        QFETCH(PenStyle, style);
        QFETCH(QList<int>, runs);
        std::vector<bool> on;
        for (int i = 0; i < runs.size(); ++i)
            on.insert(on.end(), size_t(runs[i]), i % 2 == 0);
        auto expectedOn = [&](int i) { return on.empty() || on[size_t(i) % on.size()]; };

        // One segment, then a polyline whose pattern runs on around a corner.
        Canvas c(100, 100);
        c.penStyle = style;
        c.polyline({QPoint(0, 0), QPoint(90, 0)});
        for (int x = 0; x < 90; ++x)
            QVERIFY2((c.pixel(x, 0) != White) == expectedOn(x), qPrintable(QString::number(x)));
        c.polyline({QPoint(10, 10), QPoint(40, 10), QPoint(40, 80)});
        for (int i = 0; i < 100; ++i) {
            const int x = i < 30 ? 10 + i : 40, y = i < 30 ? 10 : 10 + i - 30;
            QVERIFY2((c.pixel(x, y) != White) == expectedOn(i), qPrintable(QString::number(i)));
        }
        QCOMPARE(c.pixel(40, 80), White);
    }

    void clearPenDrawsNothing()
    {
        Canvas c(20, 20);
        c.penStyle = PenStyle::Clear;
        c.polyline({QPoint(0, 5), QPoint(19, 5)});
        c.penWidth = 3;
        c.polyline({QPoint(0, 8), QPoint(19, 8)});
        QVERIFY(Painted(c).empty());
    }

    void widePenIsSolidWithRoundEnds()
    {
        Canvas c(40, 40);
        c.penWidth = 3;
        c.penStyle = PenStyle::Dot;  // wide pens ignore the pattern
        c.polyline({QPoint(10, 10), QPoint(20, 10)});
        // A 3-pixel disc on each point 10..19 of the thin path.
        QCOMPARE(Painted(c), Rect(9, 9, 20, 11));

        Canvas d(40, 40);
        d.penWidth = 5;
        d.polyline({QPoint(20, 20), QPoint(21, 20)});  // one disc of diameter 5
        PixelSet disc = Rect(18, 18, 22, 22);
        for (auto corner : {std::pair{18, 18}, {22, 18}, {18, 22}, {22, 22}})
            disc.erase(corner);
        QCOMPARE(Painted(d), disc);
    }

    void penWidthZeroDrawsLikeOne()
    {
        Canvas c(20, 20);
        c.penWidth = 0;
        c.polyline({QPoint(2, 2), QPoint(6, 2)});
        QCOMPARE(Painted(c), Rect(2, 2, 5, 2));
    }

    void ellipseStaysInsideItsBox_data()
    {
        QTest::addColumn<QRect>("box");  // left, top, right, bottom (right/bottom exclusive)
        QTest::newRow("4x4 circle") << QRect(QPoint(98, 98), QPoint(102, 102));
        QTest::newRow("wide") << QRect(QPoint(10, 40), QPoint(70, 60));
        QTest::newRow("tall") << QRect(QPoint(20, 5), QPoint(31, 150));
        QTest::newRow("one pixel") << QRect(QPoint(50, 50), QPoint(51, 51));
        QTest::newRow("odd width and height") << QRect(QPoint(10, 10), QPoint(27, 21));
    }
    void ellipseStaysInsideItsBox()
    {
        QFETCH(QRect, box);
        const int left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
        Canvas c(200, 200);
        c.penColor = Red;
        c.brushColor = Pack(0, 0, 255);
        c.ellipse(left, top, right, bottom);
        const PixelSet got = Painted(c);
        QVERIFY(!got.empty());
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (auto [x, y] : got) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        // Touches all four inner edges of the box, never the right or bottom line.
        QCOMPARE(minX, left);
        QCOMPARE(maxX, right - 1);
        QCOMPARE(minY, top);
        QCOMPARE(maxY, bottom - 1);
        // Symmetric about the box's centre.
        for (auto [x, y] : got) {
            QVERIFY(got.count({left + right - 1 - x, y}));
            QVERIFY(got.count({x, top + bottom - 1 - y}));
        }
        // Corners of the box stay free unless the box is a single pixel.
        if (right - left > 2)
            QVERIFY(!got.count({left, top}));
        // The outline is exactly the pixels with a neighbour (up, down, left, right) outside.
        for (auto [x, y] : got) {
            const bool edge = !got.count({x - 1, y}) || !got.count({x + 1, y}) || !got.count({x, y - 1}) ||
                              !got.count({x, y + 1});
            QVERIFY2((c.pixel(x, y) == Red) == edge, qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }

    // A wide pen is a disc, the one a wide line uses, centred on each pixel of
    // the thin outline; solid whatever the style; the brush fills the rest.
    void wideEllipseOutline_data()
    {
        QTest::addColumn<QRect>("box");  // as ellipse() takes it: right and bottom exclusive
        QTest::addColumn<int>("width");
        QTest::addColumn<PenStyle>("style");
        auto box = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
        QTest::newRow("3 px, circle") << box(20, 20, 40, 40) << 3 << PenStyle::Solid;
        QTest::newRow("5 px, wide ellipse") << box(15, 30, 75, 50) << 5 << PenStyle::Solid;
        QTest::newRow("2 px, odd box") << box(20, 20, 37, 33) << 2 << PenStyle::Solid;
        QTest::newRow("3 px, dotted style ignored") << box(20, 20, 40, 40) << 3 << PenStyle::Dot;
        QTest::newRow("4 px, a 2-pixel dot") << box(50, 50, 54, 54) << 4 << PenStyle::Dash;
        QTest::newRow("3 px, cut by the edges") << box(-10, -5, 40, 30) << 3 << PenStyle::Solid;
    }
    void wideEllipseOutline()
    {
        QFETCH(QRect, box);
        QFETCH(int, width);
        QFETCH(PenStyle, style);
        const ThinEllipse thin(box);
        const PixelSet disc = PenDisc(width);
        Canvas c(90, 70);
        PixelSet pen;
        for (auto [x, y] : thin.ring)
            for (auto [dx, dy] : disc)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < c.width() && y + dy < c.height())
                    pen.insert({x + dx, y + dy});
        c.penColor = Red;
        c.brushColor = Blue;
        c.penWidth = width;
        c.penStyle = style;
        c.ellipse(box.left(), box.top(), box.right(), box.bottom());
        PixelSet expected = pen;
        for (auto [x, y] : thin.fill)
            if (x >= 0 && y >= 0 && x < c.width() && y < c.height())
                expected.insert({x, y});
        QCOMPARE(Painted(c), expected);
        for (auto [x, y] : expected)
            QVERIFY2(c.pixel(x, y) == (pen.count({x, y}) ? Red : Blue),
                     qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }

    // A thin styled pen runs its dash pattern once round the outline,
    // counter-clockwise from the rightmost pixel of the middle (pixels seen at
    // the same angle from the centre: the farther first); the gaps show the brush.
    void dashedEllipseOutline_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<PenStyle>("style");
        QTest::addColumn<QList<int>>("runs");  // on, off, on, off...
        auto box = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
        QTest::newRow("dash, circle") << box(10, 10, 70, 70) << PenStyle::Dash << QList<int>{18, 6};
        QTest::newRow("dot, wide ellipse") << box(5, 20, 85, 50) << PenStyle::Dot << QList<int>{3, 3};
        QTest::newRow("dash-dot, tall, odd width") << box(30, 2, 51, 68) << PenStyle::DashDot << QList<int>{9, 6, 3, 6};
        QTest::newRow("dash-dot-dot, odd box") << box(20, 20, 61, 47) << PenStyle::DashDotDot
                                               << QList<int>{9, 3, 3, 3, 3, 3};
        QTest::newRow("dot, a 2-pixel dot") << box(50, 50, 54, 54) << PenStyle::Dot << QList<int>{3, 3};
        QTest::newRow("dot, 3 x 1") << box(50, 50, 53, 51) << PenStyle::Dot << QList<int>{3, 3};
        // The pattern counts the outline off the surface too.
        QTest::newRow("dash, cut by the edges") << box(-30, -12, 50, 60) << PenStyle::Dash << QList<int>{18, 6};
    }
    void dashedEllipseOutline()
    {
        QFETCH(QRect, box);
        QFETCH(PenStyle, style);
        QFETCH(QList<int>, runs);
        std::vector<bool> on;
        for (int i = 0; i < runs.size(); ++i)
            on.insert(on.end(), size_t(runs[i]), i % 2 == 0);

        const ThinEllipse thin(box);
        // The outline in order: by angle from the centre (doubled offsets keep it in integers).
        struct Place { double angle; long long distance; std::pair<int, int> pixel; };
        std::vector<Place> order;
        for (auto [x, y] : thin.ring) {
            const long long u = 2LL * x + 1 - box.left() - box.right();
            const long long v = 1LL * box.top() + box.bottom() - 2LL * y - 1;
            double angle = std::atan2(double(v), double(u));
            if (angle < 0)
                angle += 2 * M_PI;
            order.push_back({angle, u * u + v * v, {x, y}});
        }
        std::sort(order.begin(), order.end(), [](const Place& a, const Place& b) {
            return a.angle != b.angle ? a.angle < b.angle : a.distance > b.distance;
        });

        Canvas c(90, 70);
        c.penColor = Red;
        c.brushColor = Blue;
        c.penStyle = style;
        c.ellipse(box.left(), box.top(), box.right(), box.bottom());
        int seen = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const auto [x, y] = order[i].pixel;
            if (x < 0 || y < 0 || x >= c.width() || y >= c.height())
                continue;
            ++seen;
            QVERIFY2(c.pixel(x, y) == (on[i % on.size()] ? Red : Blue),
                     qPrintable(QStringLiteral("outline pixel %1 at %2,%3").arg(i).arg(x).arg(y)));
        }
        QVERIFY(seen > 0);
        PixelSet inside;
        for (auto [x, y] : thin.fill)
            if (x >= 0 && y >= 0 && x < c.width() && y < c.height())
                inside.insert({x, y});
        QCOMPARE(Painted(c), inside);
    }

    void enormousEllipsesFinish()
    {
        // Its outline crosses the surface near (10, 0). Dashes need the ring
        // counted from its start, billions of pixels away: such an outline is
        // drawn solid, and a wide one is drawn near the surface only.
        const int box[4] = {10, -(1 << 30), 2147483647, 1 << 30};
        Canvas solid(60, 40), dashed(60, 40), wide(60, 40);
        dashed.penStyle = PenStyle::Dash;
        wide.penWidth = 3;
        for (Canvas* c : {&solid, &dashed, &wide}) {
            c->brushColor = Blue;
            c->ellipse(box[0], box[1], box[2], box[3]);
        }
        QCOMPARE(solid.pixel(10, 0), Pack(0, 0, 0));
        QCOMPARE(solid.pixel(11, 0), Blue);
        QCOMPARE(Painted(dashed), Painted(solid));
        QCOMPARE(dashed.pixel(10, 0), Pack(0, 0, 0));
        QCOMPARE(wide.pixel(9, 0), Pack(0, 0, 0));  // one pixel outside the box
        QCOMPARE(wide.pixel(11, 0), Pack(0, 0, 0));
    }

    void ellipseOutlineAndFill()
    {
        Canvas c(60, 60);
        c.penColor = Red;
        c.brushColor = Pack(0, 0, 255);
        c.ellipse(10, 10, 30, 30);
        QCOMPARE(c.pixel(10, 20), Red);            // leftmost pixel: outline
        QCOMPARE(c.pixel(29, 20), Red);            // rightmost
        QCOMPARE(c.pixel(20, 10), Red);            // top
        QCOMPARE(c.pixel(20, 20), Pack(0, 0, 255));  // inside: brush
        QCOMPARE(c.pixel(30, 20), White);
        c.penStyle = PenStyle::Clear;
        c.ellipse(40, 10, 50, 20);
        QCOMPARE(c.pixel(40, 15), Pack(0, 0, 255));  // no outline with a clear pen
    }

    void fillRectCoversLeftTopOnly()
    {
        Canvas c(20, 20);
        c.brushColor = Red;
        c.fillRect(3, 4, 8, 10);
        QCOMPARE(Painted(c), Rect(3, 4, 7, 9));
        Canvas e(20, 20);
        e.fillRect(-100, -100, 2147483647, 2147483647);  // clipped, and white on white
        e.brushColor = Red;
        e.fillRect(5, 5, 5, 9);                          // empty
        QVERIFY(Painted(e).empty());
    }

    void monochromeSurfaceHoldsBlackAndWhiteOnly()
    {
        Canvas c(64, 32, true);
        QVERIFY(c.isMonochrome());
        QCOMPARE(c.pixel(3, 3), White);
        struct Case { PackedColor in, out; } cases[] = {
            {Pack(160, 28, 28), Pack(0, 0, 0)},
            {Pack(196, 196, 196), White},
            {Pack(252, 252, 72), White},
            {Pack(128, 128, 127), White},  // sum 383 is the first that is white
            {Pack(128, 128, 126), Pack(0, 0, 0)},
            {Pack(128, 128, 128), White},
        };
        for (const Case& k : cases) {
            c.setPixel(0, 0, k.in);
            QCOMPARE(c.pixel(0, 0), k.out);
        }
        // Lines, fills, ellipses and text all end up pure black or white.
        c.penColor = Pack(200, 200, 200);
        c.polyline({QPoint(0, 5), QPoint(60, 5)});
        c.brushColor = Pack(90, 90, 90);
        c.fillRect(0, 10, 20, 20);
        c.ellipse(30, 10, 50, 30);
        c.font.color = Pack(250, 250, 250);
        c.textOut(0, 20, QStringLiteral("Ab"));
        QCOMPARE(c.pixel(10, 5), White);
        QCOMPARE(c.pixel(10, 15), Pack(0, 0, 0));
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const PackedColor p = c.pixel(x, y);
                QVERIFY(p == White || p == Pack(0, 0, 0));
            }
    }

    void pixelOutsideReadsBlack()
    {
        Canvas c(5, 5);
        c.setPixel(-1, 0, Red);
        c.setPixel(5, 0, Red);
        QVERIFY(Painted(c).empty());
        QCOMPARE(c.pixel(5, 0), Pack(0, 0, 0));
        QCOMPARE(c.pixel(0, -1), Pack(0, 0, 0));
    }

    void adoptedPicturesTakeTheCanvasFormats()
    {
        QImage bitmap(8, 8, QImage::Format_MonoLSB);
        bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // index 0 white here
        bitmap.fill(0);
        bitmap.setPixel(2, 3, 1);
        Canvas m(bitmap);
        QVERIFY(m.isMonochrome());
        QCOMPARE(m.pixel(2, 3), Pack(0, 0, 0));
        QCOMPARE(m.pixel(0, 0), White);

        QImage argb(4, 4, QImage::Format_ARGB32);
        argb.fill(qRgb(1, 2, 3));
        Canvas c(argb);
        QVERIFY(!c.isMonochrome());
        QCOMPARE(c.pixel(1, 1), Pack(1, 2, 3));
        c.penColor = Red;
        c.setImage(bitmap);
        QVERIFY(c.isMonochrome());
        QCOMPARE(c.penColor, Red);  // state stays
    }

    void copyRectClipsToBothSurfaces()
    {
        Canvas source(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                source.setPixel(x, y, Pack(x, y, 7));
        Canvas dest(8, 8);
        dest.copyRect(QRect(5, -2, 6, 6), source, QRect(-1, 1, 6, 6));
        // Source column -1 does not exist, so copying starts at source x 0 -> dest x 6.
        QCOMPARE(dest.pixel(6, 0), Pack(0, 3, 7));
        QCOMPARE(dest.pixel(7, 3), Pack(1, 6, 7));
        QCOMPARE(dest.pixel(5, 0), White);
        QCOMPARE(dest.pixel(6, 4), White);  // row 4 would need source row 7, outside the 6-row rect

        Canvas mono(8, 8, true);
        mono.copyRect(QRect(0, 0, 8, 8), source, QRect(0, 0, 8, 8));
        QCOMPARE(mono.pixel(3, 3), Pack(0, 0, 0));

        // Overlapping copy within one surface reads the original picture.
        source.copyRect(QRect(1, 0, 9, 1), source, QRect(0, 0, 9, 1));
        QCOMPARE(source.pixel(1, 0), Pack(0, 0, 7));
        QCOMPARE(source.pixel(9, 0), Pack(8, 0, 7));
    }

    void copyRectBetweenFormats_data()
    {
        QTest::addColumn<bool>("fromMono");
        QTest::addColumn<bool>("toMono");
        QTest::newRow("colour to colour") << false << false;
        QTest::newRow("colour to mono") << false << true;
        QTest::newRow("mono to colour") << true << false;
        QTest::newRow("mono to mono") << true << true;
    }

    // Every pixel of the rectangle becomes what setPixel makes of the source's
    // pixel, also where the rectangle starts and ends inside a byte of a
    // monochrome line; everything else stays.
    void copyRectBetweenFormats()
    {
        QFETCH(bool, fromMono);
        QFETCH(bool, toMono);
        Canvas source(37, 9, fromMono), dest(29, 11, toMono);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, Pack(120 + 5 * x, 130 - 3 * y, (x * y) % 256));  // around the black/white limit
        for (int y = 0; y < dest.height(); ++y)
            for (int x = 0; x < dest.width(); ++x)
                dest.setPixel(x, y, (x + y) % 3 ? White : Pack(0, 0, 0));
        Canvas expected(dest.image());
        const QRect src(3, 1, 21, 7), dst(5, 2, 21, 7);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                expected.setPixel(dst.left() + x, dst.top() + y, source.pixel(src.left() + x, src.top() + y));
        dest.copyRect(dst, source, src);
        QCOMPARE(dest.isMonochrome(), toMono);
        for (int y = 0; y < dest.height(); ++y)
            for (int x = 0; x < dest.width(); ++x)
                QVERIFY2(dest.pixel(x, y) == expected.pixel(x, y), qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }

    void adoptedMonoPictureKeepsItsPixels()
    {
        // An odd width, bits least significant first, white at index 0.
        QImage bitmap(13, 5, QImage::Format_MonoLSB);
        bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                bitmap.setPixel(x, y, (x * 7 + y) % 3 == 0 ? 1 : 0);
        const Canvas c(bitmap);
        QVERIFY(c.isMonochrome());
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                QCOMPARE(c.pixel(x, y), (x * 7 + y) % 3 == 0 ? Pack(0, 0, 0) : White);
    }

    void drawImageUnscaled()
    {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        Canvas c(10, 10);
        c.drawImage(8, 9, picture);
        QCOMPARE(Painted(c), Rect(8, 9, 9, 9));
        QCOMPARE(c.pixel(9, 9), Pack(0, 0, 255));
    }

    void textBoxIsMeasuredCell()
    {
        Canvas c(300, 100);
        c.brushColor = Pack(0, 255, 0);
        c.font.color = Pack(0, 0, 0);
        const QString text = QStringLiteral("Hello, Lumorra");
        const int w = c.textWidth(text), h = c.textHeight(text);
        QVERIFY(w > 0 && h > 0);
        c.textOut(17, 23, text);
        QCOMPARE(c.pixel(17, 23), Pack(0, 255, 0));
        QCOMPARE(c.pixel(17 + w - 1, 23 + h - 1), Pack(0, 255, 0));
        QCOMPARE(c.pixel(17 + w, 23), White);
        QCOMPARE(c.pixel(17, 23 + h), White);
        QCOMPARE(c.pixel(16, 23), White);
        // Glyphs in the font colour, and nothing in between (no antialiasing).
        int black = 0;
        for (int y = 23; y < 23 + h; ++y)
            for (int x = 17; x < 17 + w; ++x) {
                const PackedColor p = c.pixel(x, y);
                QVERIFY(p == Pack(0, 0, 0) || p == Pack(0, 255, 0));
                black += p == Pack(0, 0, 0);
            }
        QVERIFY(black > 20);
    }

    void fontSizeIsPoints()
    {
        Canvas c(10, 10);
        QCOMPARE(Canvas::qtFont(c.font).pixelSize(), 13);  // 10 pt at 96 dpi
        c.font.size = 9;
        QCOMPARE(Canvas::qtFont(c.font).pixelSize(), 12);
        const int h9 = c.textHeight("T");
        c.font.size = 20;
        QVERIFY(c.textHeight("T") > h9);
    }

    void rotatedFontHasTheNearestCell_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("cell");
        QTest::newRow("Courier New 16") << "Courier New" << false << 16;
        QTest::newRow("Courier New bold 16") << "Courier New" << true << 16;
        QTest::newRow("Times 14") << "Times New Roman" << false << 14;
        QTest::newRow("Arial 30") << "Arial" << false << 30;
    }
    void rotatedFontHasTheNearestCell()
    {
        QFETCH(QString, face);
        QFETCH(bool, bold);
        QFETCH(int, cell);
        auto cellOf = [&](int px) {
            const QFontMetrics fm(Canvas::exactFont(face, bold, px));
            return fm.ascent() + fm.descent();
        };
        const int px = Canvas::pixelSizeForCell(face, bold, cell);
        const int diff = std::abs(cellOf(px) - cell);
        for (int other = 1; other <= 3 * cell; ++other)
            QVERIFY2(std::abs(cellOf(other) - cell) >= diff, qPrintable(QString::number(other)));
    }

    void rotatedTextTurnsAboutItsCorner()
    {
        Canvas c(300, 300);
        c.brushColor = Pack(0, 255, 0);
        const QString text = QStringLiteral("Axis 12");
        const QFontMetrics fm(Canvas::exactFont(QStringLiteral("Courier New"), false,
                                                Canvas::pixelSizeForCell(QStringLiteral("Courier New"), false, 16)));
        const int w = fm.horizontalAdvance(text), h = fm.ascent() + fm.descent();
        c.textOutRotated(100, 200, 90, text, QStringLiteral("Courier New"), 16, false, Pack(0, 0, 0));
        // At 90 degrees the cell rises from (100, 200): x 100..100+h-1, y 200-w..199.
        const PixelSet got = Painted(c);
        QCOMPARE(got, Rect(100, 200 - w, 100 + h - 1, 199));
        QCOMPARE(c.font.name, QStringLiteral("Courier New"));  // own font untouched
        QCOMPARE(c.font.size, 10);
    }

    // Every drawing operation, in the forms that reach furthest, exact and
    // smooth (whose soft fringe reaches further): after it, every pixel
    // outside what the canvas says it drew is still the background, and a
    // fill of the whole surface, which paints only that, leaves no trace of it.
    void drawnHoldsEverythingDrawn_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("smooth");
        for (const bool smooth : {false, true})
            for (const char* op : {"thin diagonal", "shallow", "steep", "dashed", "wide pen", "wide shallow",
                                   "far beyond the edges", "polyline", "ellipse", "wide ellipse", "ellipse over the edge",
                                   "text", "text over the edge", "text turned 90", "text turned 45", "text turned 180",
                                   "fill", "copy", "image", "pixel", "dashed far beyond", "huge ellipse"})
                QTest::addRow("%s%s", op, smooth ? ", smooth" : "") << QString::fromLatin1(op) << smooth;
    }
    void drawnHoldsEverythingDrawn()
    {
        QFETCH(QString, operation);
        QFETCH(bool, smooth);
        Canvas c(240, 160);
        c.setSmooth(smooth);
        c.brushColor = Pack(0, 0, 0);
        c.fillRect(0, 0, c.width(), c.height());
        const QImage blank = c.image().copy();
        QVERIFY(c.plain());
        QCOMPARE(c.plain()->background, qRgb(0, 0, 0));

        c.penColor = Red;
        c.brushColor = Blue;
        c.font.color = White;
        const auto line = [&](std::vector<QPoint> points) { c.polyline(points); };
        const QString face = QStringLiteral("Courier New");
        if (operation == "thin diagonal") line({{10, 10}, {200, 150}});
        else if (operation == "shallow") line({{0, 20}, {239, 35}});
        else if (operation == "steep") line({{50, 0}, {60, 159}});
        else if (operation == "dashed") { c.penStyle = PenStyle::DashDot; line({{230, 5}, {3, 140}}); }
        else if (operation == "wide pen") { c.penWidth = 9; line({{20, 150}, {120, 10}}); }
        else if (operation == "wide shallow") { c.penWidth = 5; line({{-10, 100}, {250, 60}}); }
        else if (operation == "far beyond the edges") line({{-100000, -2000}, {100000, 2100}});
        else if (operation == "polyline") line({{5, 5}, {230, 40}, {20, 80}, {200, 155}});
        else if (operation == "ellipse") c.ellipse(30, 20, 90, 70);
        else if (operation == "wide ellipse") { c.penWidth = 7; c.ellipse(100, 50, 180, 140); }
        else if (operation == "ellipse over the edge") { c.penWidth = 3; c.ellipse(200, 120, 300, 220); }
        else if (operation == "text") c.textOut(40, 60, QStringLiteral("t0 =-18.8 gjpqy"));
        else if (operation == "text over the edge") c.textOut(200, 150, QStringLiteral("x0 = -15"));
        else if (operation == "text turned 90") c.textOutRotated(100, 150, 90, QStringLiteral("Axis 12"), face, 16, false, White);
        else if (operation == "text turned 45") c.textOutRotated(60, 120, 45, QStringLiteral("ct in units"), face, 14, true, White);
        else if (operation == "text turned 180") c.textOutRotated(150, 80, 180, QStringLiteral("upside"), face, 20, false, White);
        else if (operation == "fill") c.fillRect(70, 30, 20, 90);
        else if (operation == "copy") { Canvas other(50, 40); c.copyRect(QRect(210, 140, 50, 40), other, other.image().rect()); }
        else if (operation == "image") { QImage picture(30, 20, QImage::Format_RGB32); picture.fill(Qt::green); c.drawImage(-10, 70, picture); }
        else if (operation == "pixel") c.setPixel(239, 159, Red);
        // Dashes along a line millions of pixels long, and an ellipse far larger than the surface.
        else if (operation == "dashed far beyond") { c.penStyle = PenStyle::Dash; line({{-4000000, 10}, {4000000, 150}}); }
        else if (operation == "huge ellipse") { c.penWidth = 2; c.ellipse(-3000000, -1000000, 3000120, 1000080); }
        else QFAIL("unknown operation");

        QVERIFY(c.plain());
        const Canvas::Plain plain = *c.plain();
        QCOMPARE(plain.drawn.size(), std::size_t(c.height()));
        int changed = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                bool inside = false;
                plain.drawn[std::size_t(y)].forEach([&](int from, int to) { inside = inside || (x >= from && x <= to); });
                if (c.image().pixel(x, y) != blank.pixel(x, y)) {
                    ++changed;
                    QVERIFY2(inside, qPrintable(QStringLiteral("(%1, %2) drawn but not counted").arg(x).arg(y)));
                }
            }
        QVERIFY(changed > 0);

        c.brushColor = Pack(0, 0, 0);
        c.fillRect(0, 0, c.width(), c.height());
        QCOMPARE(c.image(), blank);
        const std::optional<Canvas::Plain> cleared = c.plain();
        QVERIFY(cleared);
        for (const RowSpan& row : cleared->drawn)
            QVERIFY(row.empty());
    }

    // A row's stretches cover every column added, and keep the widest gap
    // between them free: an object and the camera far apart in a row.
    void rowSpanCoversWhatWasAdded_data()
    {
        QTest::addColumn<QList<QPoint>>("added");   // (from, to) each
        QTest::addColumn<QPoint>("gap");            // expected gap; (1, 0): none
        QTest::newRow("one") << QList<QPoint>{{5, 9}} << QPoint(1, 0);
        QTest::newRow("two apart") << QList<QPoint>{{735, 741}, {1450, 1456}} << QPoint(742, 1449);
        QTest::newRow("right first") << QList<QPoint>{{1450, 1456}, {735, 741}} << QPoint(742, 1449);
        QTest::newRow("touching: no gap") << QList<QPoint>{{0, 9}, {10, 20}} << QPoint(1, 0);
        QTest::newRow("third in the gap keeps the wider part")
            << QList<QPoint>{{0, 9}, {100, 109}, {20, 29}} << QPoint(30, 99);
        QTest::newRow("third outside: the wider gap") << QList<QPoint>{{0, 9}, {50, 59}, {200, 209}} << QPoint(60, 199);
        QTest::newRow("filled in") << QList<QPoint>{{0, 9}, {50, 59}, {5, 55}} << QPoint(1, 0);
        QTest::newRow("reversed stretch ignored") << QList<QPoint>{{7, 3}} << QPoint(1, 0);
    }
    void rowSpanCoversWhatWasAdded()
    {
        QFETCH(QList<QPoint>, added);
        QFETCH(QPoint, gap);
        RowSpan span;
        std::set<int> covered;
        for (const QPoint& a : added) {
            span.add(a.x(), a.y());
            for (int x = a.x(); x <= a.y(); ++x)
                covered.insert(x);
        }
        QCOMPARE(QPoint(span.gapFirst, span.gapLast), gap);
        std::set<int> inPieces;
        span.forEach([&](int from, int to) {
            for (int x = from; x <= to; ++x)
                inPieces.insert(x);
        });
        QVERIFY(std::includes(inPieces.begin(), inPieces.end(), covered.begin(), covered.end()));
        QCOMPARE(span.empty(), covered.empty());
        if (!covered.empty()) {
            QCOMPARE(span.first, *covered.begin());
            QCOMPARE(span.last, *covered.rbegin());
        }
    }

    // A picture taken back with what was known of it clears as if filled
    // whole; one taken without, or a monochrome one, is filled whole.
    void knownPictureClearsWhole_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("monochrome");
        QTest::newRow("known") << true << false;
        QTest::newRow("not known") << false << false;
        QTest::newRow("monochrome") << true << true;
    }
    void knownPictureClearsWhole()
    {
        QFETCH(bool, known);
        QFETCH(bool, monochrome);
        Canvas c(64, 48, monochrome);
        c.brushColor = Pack(0, 0, 0);
        c.fillRect(0, 0, c.width(), c.height());
        c.penColor = White;
        c.polyline({{3, 40}, {60, 2}});
        c.textOut(5, 5, QStringLiteral("frame 1"));
        const QImage firstFrame = c.image();
        const std::optional<Canvas::Plain> plain = c.plain();
        QCOMPARE(bool(plain), !monochrome);

        // Drawn elsewhere meanwhile, then taken back.
        c.setImage(QImage(64, 48, monochrome ? QImage::Format_Mono : QImage::Format_RGB32));
        QVERIFY(!c.plain());
        c.setImage(firstFrame, known ? plain : std::nullopt);
        QCOMPARE(bool(c.plain()), known && !monochrome);
        c.fillRect(0, 0, c.width(), c.height());
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                QCOMPARE(c.pixel(x, y), Pack(0, 0, 0));
    }

    // Smooth lines, ellipses and texts blend their edges into the page: along
    // them stand pixels between ink and page, where the exact rules write
    // only the two. The ink itself is still there.
    void smoothEdgesBlend_data()
    {
        QTest::addColumn<QString>("shape");
        for (const char* shape : {"thin line", "wide line", "dashed line", "ellipse", "ring", "text", "turned text"})
            QTest::newRow(shape) << QString::fromLatin1(shape);
    }
    void smoothEdgesBlend()
    {
        QFETCH(QString, shape);
        const PackedColor page = Pack(28, 33, 41), ink = Pack(229, 192, 123);
        int blends[2] = {0, 0}, inks[2] = {0, 0};
        for (const bool smooth : {false, true}) {
            Canvas c(200, 120);
            c.brushColor = page;
            c.fillRect(0, 0, c.width(), c.height());
            c.setSmooth(smooth);
            c.penColor = ink;
            c.font.color = ink;
            c.font.size = 14;
            if (shape == "thin line") c.polyline({{5, 5}, {190, 110}});
            else if (shape == "wide line") { c.penWidth = 3; c.polyline({{5, 100}, {190, 20}}); }
            else if (shape == "dashed line") { c.penStyle = PenStyle::Dash; c.polyline({{5, 30}, {190, 90}}); }
            else if (shape == "ellipse") { c.brushColor = ink; c.ellipse(40, 20, 140, 100); }
            else if (shape == "ring") c.ellipse(40, 20, 140, 100, false);
            else if (shape == "text") c.textOut(10, 40, QStringLiteral("v = 0.9*c"));
            else c.textOutRotated(100, 110, 90, QStringLiteral("angle"), c.font.name, 18, false, ink);
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x) {
                    const PackedColor p = c.pixel(x, y);
                    inks[smooth] += p == ink;
                    blends[smooth] += p != ink && p != page;
                }
        }
        QCOMPARE(blends[0], 0);
        QVERIFY2(blends[1] > 20, qPrintable(QString::number(blends[1])));
        QVERIFY2(inks[1] > 0 || shape.contains("text"), qPrintable(QString::number(inks[1])));
    }

    // Smooth texts are set in the sans face and measured in it: the widths
    // the kernel lays labels out by are that font's, and the ink stays in
    // the box they give.
    void smoothTextInTheSansFont()
    {
        Canvas c(300, 80);
        c.brushColor = Pack(0, 0, 0);
        c.fillRect(0, 0, c.width(), c.height());
        const QString text = QStringLiteral("rest depth 20.00 u");
        const int exactWidth = c.textWidth(text);
        c.setSmooth(true);
        const QFont& font = c.drawingFont();
        QCOMPARE(font.family(), QString::fromLatin1(Canvas::SmoothFace));
        QVERIFY(font.styleStrategy() & QFont::PreferAntialias);
        // A sans face: its letters are of different widths, the classic ones all alike.
        QVERIFY(!QFontInfo(font).fixedPitch());
        const QFontMetrics metrics(font);
        QCOMPARE(c.textWidth(text), metrics.horizontalAdvance(text));
        QCOMPARE(c.textHeight(text), metrics.ascent() + metrics.descent());

        c.font.color = Pack(255, 255, 255);
        c.textOut(20, 30, text);
        int left = c.width(), right = -1;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (RedOf(c.pixel(x, y)) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= 0);
        QVERIFY2(left >= 20 && right < 20 + c.textWidth(text) + 2, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        QVERIFY(right > 20 + c.textWidth(text) * 3 / 4);

        // Off again: the exact font, measured as before.
        c.setSmooth(false);
        QCOMPARE(c.textWidth(text), exactWidth);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
