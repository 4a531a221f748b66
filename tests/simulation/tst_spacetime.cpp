// The space-time diagram against the table of light rays: its map of x is the
// plan view's, light on the flight line runs at 45 degrees, every emission
// event is drawn where its (x, t) maps, the light paths end at the camera's
// photograph event, and the current-time line stands at the frame's time.
// With every view off, a frame is the same as without them.

#include "kernel/format.h"
#include "picture/extraviews.h"
#include "picture/filmstrip.h"
#include "picture/header.h"
#include "picture/legend.h"
#include "picture/ruler.h"
#include "picture/measuretable.h"
#include "model/measurements.h"
#include "picture/spacetime.h"
#include "picture/spacetimestyle.h"
#include "simrig.h"

#include <QtTest>
#include <cmath>
#include <numbers>
#include <array>
#include <climits>
#include <optional>

using namespace lumorra;
using namespace lumorra::test;

Q_DECLARE_METATYPE(lumorra::ParameterSet)

namespace {

// World points to pixels through a layout's map, exactly as the kernel draws through it.
struct Mapper {
    explicit Mapper(const WorldMap& m) : map(m) {}
    int X(double x) const { return map.WorldToScreenX(x); }
    int Y(double y) const { return map.WorldToScreenY(y); }
    WorldMap map;
};

// A plan view's map of the viewport [left, right] x [top, bottom].
WorldMap MapOf(int left, int right, int top, int bottom)
{
    WorldMap map;
    map.SetViewport(left, right, top, bottom);
    map.SetWorldWindow(-200, 40, -110, 60);
    return map;
}

// The split the frame drawn last used; before the diagram is on, the split
// of the whole area.
SplitLayout LayoutOf(const Rig& rig)
{
    const Simulation& s = rig.sim;
    if (s.Placement() && s.Placement()->split)
        return *s.Placement()->split;
    const TimeSpan span = SpaceTimeSpan(s.RunParameters(), s.Scene(), s.Timeline(), &s.Run().OtherPoints());
    return LayOutSplit(QSize(rig.K.ScreenWidth(), rig.K.ScreenHeight()), s.ShownWindow(), span);
}

// The film strip as the frame drawn last placed it.
FilmStrip StripOf(const Rig& rig)
{
    return PlacedFilmStrip(rig.K, *rig.sim.Placement(), rig.sim.RunParameters().PassBy);
}

void ShowLast(Rig& rig)
{
    rig.sim.ShowFrame(*rig.sim.Timeline().LastFrame());
}

ExtraViews Diagram()
{
    ExtraViews v;
    v.spaceTime = true;
    return v;
}

// Whether a pixel within one of (x, y) has the colour: a slanting line's pixel
// may lie one beside the exact point.
bool Near(const Rig& rig, int x, int y, PackedColor colour)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (rig.Pixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

// A text as the frame's font draws it, in the colour on the background's box.
QImage Stamp(const Rig& rig, const QString& text, int colour)
{
    Canvas c(rig.canvas.textWidth(text), rig.canvas.textHeight(text));
    c.font = rig.canvas.font;
    c.font.color = rig.Colour(colour);
    c.brushColor = rig.Colour(rig.K.BackColor());
    c.textOut(0, 0, text);
    return c.image();
}

// Where in area the picture holds stamp, pixel for pixel: its top left corner.
std::optional<QPoint> Find(const QImage& picture, const QImage& stamp, const QRect& area)
{
    for (int y = area.top(); y + stamp.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + stamp.width() <= area.right() + 1; ++x) {
            bool same = true;
            for (int sy = 0; same && sy < stamp.height(); ++sy)
                for (int sx = 0; same && sx < stamp.width(); ++sx)
                    same = (picture.pixel(x + sx, y + sy) & 0xFFFFFF) == (stamp.pixel(sx, sy) & 0xFFFFFF);
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

} // namespace

class TestSpaceTime : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void emissionDots_data();
    void emissionDots();
    void noDotsBeyondThePlot();
    void lightPaths();
    void backwardLightPathsOnScreen();
    void lightCone_data();
    void lightCone();
    void worldlineSpacing_data();
    void worldlineSpacing();
    void photographAndTexts_data();
    void photographAndTexts();
    void currentTimeLine();
    void planAndDiagramAgreeOnX();
    void comparisonOnTheFinishedPicture();
    void comparisonBeneathTheRunsLines_data();
    void comparisonBeneathTheRunsLines();
    void timeLabelsKeepTheirSign();
    void offLeavesFramesAsTheyWere();
    void filmPositions();
    void filmStrip_data();
    void filmStrip();
    void filmStripSaysWhatItMaps_data();
    void filmStripSaysWhatItMaps();
    void ruler();
    void measurementTable();
    void measurementTableLines_data();
    void measurementTableLines();
    void legend_data();
    void legend();
    void legendInBlackAndWhite();
    void keyAndTableFit_data();
    void keyAndTableFit();
    void planLabelsApartBesideTheDiagram_data();
    void planLabelsApartBesideTheDiagram();
};

void TestSpaceTime::layout_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<QSize>("area");
    QTest::newRow("stick 800x600") << Rig::Set({.Simultaneous = false}) << QSize(800, 600);
    QTest::newRow("block backward wide") << Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Forward = false, .Velocity = 0.9}) << QSize(1920, 1080);
    QTest::newRow("pass, tall") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Velocity = 0.5, .PhotoPosition = 30, .RayCount = 7}) << QSize(400, 900);
    QTest::newRow("slow, small") << Rig::Set({.ObjectLength = 50, .Velocity = 0.2, .PhotoPosition = -100, .RayCount = 5}) << QSize(320, 240);
}

void TestSpaceTime::layout()
{
    QFETCH(ParameterSet, p);
    QFETCH(QSize, area);
    Rig rig(area.width(), area.height());
    rig.Start(p);
    const SplitLayout l = LayoutOf(rig);
    // Plan view above, diagram below, each inside the area.
    QVERIFY(l.plan.ViewBottom() < l.panel.top());
    QVERIFY(l.diagram.ViewTop() > l.panel.top() && l.diagram.ViewBottom() < area.height());
    QCOMPARE(l.panel.bottom(), area.height() - 1);
    // One map of x for both: every x falls in the same column.
    const Mapper plan(l.plan), diagram(l.diagram);
    for (double x = l.plan.WorldXLeft(); x <= l.plan.WorldXRight(); x += (l.plan.WorldXRight() - l.plan.WorldXLeft()) / 97)
        QCOMPARE(diagram.X(x), plan.X(x));
    // The plan view still shows its whole world window.
    QVERIFY(l.plan.WorldXLeft() <= rig.sim.ShownWindow().Left && l.plan.WorldXRight() >= rig.sim.ShownWindow().Right);
    // x and c t on one scale: light at 45 degrees.
    QVERIFY(std::fabs(l.diagram.ScaleY() / l.diagram.ScaleX() - 1) < 1e-12);
    // The whole run, the photograph and every emission are inside the time range.
    const RunTimeline& tl = rig.sim.Timeline();
    QVERIFY(l.diagram.WorldYBottom() <= std::min(tl.StartTime(), tl.EndTime()));
    QVERIFY(l.diagram.WorldYTop() >= std::max({tl.StartTime(), tl.EndTime(), 0.0}));
    for (int r = 1; r <= p.RowCount; ++r)
        for (int k = 1; k <= p.RayCount; ++k)
            QVERIFY(l.diagram.WorldYBottom() < rig.sim.Scene().PointTable[r][k].EmitTime);
}

void TestSpaceTime::emissionDots_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<bool>("compare");
    QTest::newRow("stick forward") << Rig::Set({.Simultaneous = false}) << false;
    QTest::newRow("block backward relativistic") << Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Forward = false, .Velocity = 0.9}) << false;
    QTest::newRow("block pass forward") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Velocity = 0.6, .PhotoPosition = 20, .RayCount = 9}) << false;
    QTest::newRow("head-on beyond the camera") << Rig::Set({.RowCount = 2, .Simultaneous = false, .ObjectLength = 60, .Velocity = 0.5, .PhotoPosition = 30, .RayCount = 7}) << false;
    // Head-on the classical front row's events are the relativistic ones: its marks sit on them.
    QTest::newRow("block relativistic, compared") << Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9, .RayCount = 5}) << true;
}

void TestSpaceTime::emissionDots()
{
    QFETCH(ParameterSet, p);
    QFETCH(bool, compare);
    // Tall enough that the diagram, in its half of the part below the header,
    // keeps the dots of the object beyond the camera apart.
    Rig rig(1024, 768);
    rig.Start(p);
    rig.sim.SetCompareOutline(compare);
    rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const double scale = l.diagram.ScaleX();
    const int photoRow = m.Y(0);
    std::vector<QPoint> dots;
    for (int r = 1; r <= p.RowCount; ++r)
        for (int k = 1; k <= p.RayCount; ++k) {
            const RayPoint& ray = rig.sim.Scene().PointTable[r][k];
            dots.push_back({m.X(ray.Position.X), m.Y(ray.EmitTime)});
        }
    int lightSeen = 0;
    for (int r = 1; r <= p.RowCount; ++r)
        for (int k = 1; k <= p.RayCount; ++k) {
            const RayPoint& ray = rig.sim.Scene().PointTable[r][k];
            const int x = m.X(ray.Position.X), y = m.Y(ray.EmitTime);
            // The map itself: the emission lies -EmitTime time units, as many
            // x units' worth of pixels, below the photograph.
            QVERIFY(std::abs((y - photoRow) - (-ray.EmitTime * scale)) <= 1);
            const int colour = (ray.Position.X < 0 || p.PassBy) ? ColorLightRed : ColorRed;
            // The dot is centred there: its colour at the centre and 2 pixels to each side.
            for (const QPoint d : {QPoint(0, 0), QPoint(-2, 0), QPoint(2, 0), QPoint(0, -2), QPoint(0, 2)})
                QVERIFY2(rig.Pixel(x + d.x(), y + d.y()) == rig.Colour(colour),
                         qPrintable(QStringLiteral("row %1 point %2 at %3,%4").arg(r).arg(k).arg(x).arg(y)));
            // Its light leaves the dot visibly: 4 pixels along the path, where a
            // mark of the other calculation would cover it, the light's colour
            // (unless another dot lies over it).
            const double step = 4 / (scale * std::hypot(1.0, ray.Direction.X));
            const QPoint light(m.X(ray.Position.X + step * ray.Direction.X), m.Y(ray.EmitTime + step));
            // The photograph's disc, drawn last, covers the light that arrives.
            const QPoint photo(m.X(0), m.Y(0));
            if (std::max(std::abs(photo.x() - light.x()), std::abs(photo.y() - light.y())) <= 6)
                continue;
            if (std::any_of(dots.begin(), dots.end(), [&](QPoint d) {
                    return d != QPoint(x, y) && std::max(std::abs(d.x() - light.x()), std::abs(d.y() - light.y())) <= 5;
                }))
                continue;
            ++lightSeen;
            QVERIFY2(Near(rig, light.x(), light.y(), rig.Colour((ray.Position.X < 0 || p.PassBy) ? ColorYellow : ColorBrown)),
                     qPrintable(QStringLiteral("light of row %1 point %2").arg(r).arg(k)));
        }
    QVERIFY(!compare || lightSeen > 0);
}

void TestSpaceTime::noDotsBeyondThePlot()
{
    // A tall area with the camera picture, the table and the key beside keeps the diagram's x
    // range to the narrow plan view's: the emissions left of it are not drawn
    // where no axis names them.
    Rig rig(960, 1040);
    rig.Start(Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9, .RayCount = 21}));
    ExtraViews all;
    all.spaceTime = all.measure = all.legend = all.camera = true;
    rig.sim.SetViews(all);
    ShowLast(rig);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    int beyond = 0;
    for (int r = 1; r <= 2; ++r)
        for (int k = 1; k <= rig.sim.RunParameters().RayCount; ++k) {
            const RayPoint& ray = rig.sim.Scene().PointTable[r][k];
            const int x = m.X(ray.Position.X), y = m.Y(ray.EmitTime);
            const bool inside = ray.Position.X >= l.diagram.WorldXLeft();
            beyond += !inside;
            const int colour = ray.Position.X < 0 ? ColorLightRed : ColorRed;
            QCOMPARE(rig.Pixel(x, y) == rig.Colour(colour), inside);
        }
    QVERIFY(beyond > 0);
}

void TestSpaceTime::lightPaths()
{
    // Without simultaneous emission every ray reaches the camera at the photograph.
    for (bool forward : {true, false}) {
        Rig rig;
        rig.Start(Rig::Set({.RowCount = 2, .Simultaneous = false, .Forward = forward}));
        const double end = rig.sim.Timeline().EndTime();
        for (int r = 1; r <= 2; ++r)
            for (int k = 1; k <= 13; ++k) {
                const RayPoint& ray = rig.sim.Scene().PointTable[r][k];
                const LightPath full = LightPathAt(ray, forward ? 0.0 : end, forward);
                QVERIFY(full.drawn);
                const double camX = forward ? full.x1 : full.x0, camT = forward ? full.t1 : full.t0;
                const double emX = forward ? full.x0 : full.x1, emT = forward ? full.t0 : full.t1;
                QVERIFY(std::fabs(camX) < 1e-9 && std::fabs(camT) < 1e-9);
                QCOMPARE(emX, ray.Position.X);
                QCOMPARE(emT, ray.EmitTime);
                // Half way: the light is half way along the ray, as far from the camera as it has time left.
                // Its tail stays where the light set out from: the emission
                // forward, the camera's photograph when traced back.
                const double mid = ray.EmitTime / 2;
                const LightPath half = LightPathAt(ray, mid, forward);
                QVERIFY(std::fabs(half.x1 - ray.Position.X / 2) < 1e-9);
                QCOMPARE(half.t1, mid);
                QCOMPARE(half.x0, forward ? ray.Position.X : 0.0);
                QVERIFY(std::fabs(half.t0 - (forward ? ray.EmitTime : 0.0)) < 1e-9);
            }
        // Before the emission forward, nothing; the camera's end of a traced ray is always there.
        const RayPoint& first = rig.sim.Scene().PointTable[1][1];
        QCOMPARE(LightPathAt(first, first.EmitTime - 1, true).drawn, false);
        QVERIFY(LightPathAt(first, 0, false).drawn);
    }

    // On the screen: the finished forward picture has every path from its dot to the photograph.
    Rig rig;
    rig.Start(Rig::Set({.Simultaneous = false}));
    rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const Mapper m(LayoutOf(rig).diagram);
    for (int k = 1; k <= 13; ++k) {
        const RayPoint& ray = rig.sim.Scene().PointTable[1][k];
        for (double f : {0.3, 0.5, 0.7}) {
            const double t = ray.EmitTime * (1 - f);
            const double x = ray.Position.X + (t - ray.EmitTime) * ray.Direction.X;
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    found = found || rig.Pixel(m.X(x) + dx, m.Y(t) + dy) == rig.Colour(ColorYellow);
            QVERIFY2(found, qPrintable(QStringLiteral("point %1 at %2").arg(k).arg(f)));
        }
    }
}

void TestSpaceTime::backwardLightPathsOnScreen()
{
    // Traced back, each path runs from the camera's photograph back to the
    // run's time, and not yet beyond it towards the emission.
    Rig rig;
    // Slow and near the camera: the paths fan out, far enough apart to tell.
    rig.Start(Rig::Set({.Simultaneous = false, .Forward = false, .Velocity = 0.2, .RayCount = 5}));
    rig.sim.SetViews(Diagram());
    const SceneGeometry& scene = rig.sim.Scene();
    const std::int64_t last = *rig.sim.Timeline().LastFrame();
    int beyond = 0;
    for (std::int64_t frame : {last / 3, 2 * last / 3, last}) {
        rig.sim.ShowFrame(frame);
        const double now = rig.sim.Timeline().FrameTime(frame);
        const SplitLayout l = LayoutOf(rig);
        const Mapper m(l.diagram);
        const double scale = l.diagram.ScaleX();
        for (int k = 1; k <= 5; ++k) {
            const RayPoint& ray = scene.PointTable[1][k];
            const PackedColor light = rig.Colour(ColorYellow);
            const auto xAt = [](const RayPoint& r, double t) { return r.Position.X + (t - r.EmitTime) * r.Direction.X; };
            const double head = std::max(now, ray.EmitTime);
            for (double f : {0.1, 0.5, 0.9})
                QVERIFY2(Near(rig, m.X(xAt(ray, head * f)), m.Y(head * f), light),
                         qPrintable(QStringLiteral("frame %1 point %2 at %3").arg(frame).arg(k).arg(f)));
            if (now <= ray.EmitTime)
                continue;
            // Half way from the run's time to the emission, unless another path
            // passes close by (the points above and below the axis share theirs).
            const double t = (now + ray.EmitTime) / 2;
            bool clear = std::abs(m.Y(t) - m.Y(now)) > 2;
            for (int j = 1; j <= 5; ++j) {
                const double apart = std::fabs(xAt(scene.PointTable[1][j], t) - xAt(ray, t)) * scale;
                clear = clear && (apart < 1e-6 || apart > 4);
            }
            if (!clear)
                continue;
            ++beyond;
            QVERIFY2(!Near(rig, m.X(xAt(ray, t)), m.Y(t), light), qPrintable(QStringLiteral("frame %1 point %2").arg(frame).arg(k)));
        }
    }
    QVERIFY(beyond >= 3);
}

void TestSpaceTime::lightCone_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::newRow("head-on: 45 degrees") << Rig::Set({.Simultaneous = false, .RayCount = 9});
    QTest::newRow("pass block") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Velocity = 0.6, .PhotoPosition = 20, .RayCount = 9});
    QTest::newRow("pass stick relativistic") << Rig::Set({.Simultaneous = false, .PassBy = true, .Relativistic = true, .Velocity = 0.9, .RayCount = 5});
    QTest::newRow("pass backward") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Forward = false, .Velocity = 0.5, .PhotoPosition = -40, .RayCount = 7});
}

void TestSpaceTime::lightCone()
{
    // Beside the camera at distance z, the events whose light reaches it at
    // the photograph lie on t = -sqrt(x^2 + z^2). Head-on that is the flight
    // line (z = 0: the 45 degree lines); in a pass flight the object spans z
    // from its near to its far side, and the cone is the band between those
    // two curves. Each is dashed along its curve, nothing is drawn elsewhere,
    // and each passes through the emission events of the points on it.
    QFETCH(ParameterSet, p);
    Rig rig;
    rig.Start(p);
    rig.sim.SetViews(Diagram());
    // The first frame: no dot or light path covers the cone yet.
    rig.sim.ShowFrame(0);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const double centre = p.PassBy ? 1.25 * p.ObjectLength : 0;
    const std::vector<double> besides = p.PassBy ? std::vector<double>{centre - p.ObjectLength / 2, centre + p.ObjectLength / 2}
                                                 : std::vector<double>{0.0};
    const auto coneRow = [&](int column, double beside) {
        return m.Y(-std::hypot(m.map.ScreenToWorldX(column), beside));
    };
    const PackedColor cone = rig.Colour(DiagramConeColour);
    const int top = l.diagram.ViewTop() + 1, bottom = l.diagram.ViewBottom() - 2;
    const int left = l.diagram.ViewLeft() + 2, right = l.diagram.ViewRight() - 2;
    std::vector<QPoint> drawn;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (rig.Pixel(x, y) == cone) {
                bool onACurve = false;
                for (double beside : besides)
                    onACurve = onACurve || std::abs(y - coneRow(x, beside)) <= 1;
                QVERIFY2(onACurve, qPrintable(QStringLiteral("%1,%2 off the curves").arg(x).arg(y)));
                drawn.push_back({x, y});
            }
    // Along each curve: mostly drawn, with gaps.
    for (double beside : besides) {
        int columns = 0, hit = 0;
        for (int x = left; x <= right; ++x) {
            const int y = coneRow(x, beside);
            if (y < top + 1 || y > bottom - 1)
                continue;
            ++columns;
            hit += rig.Pixel(x, y - 1) == cone || rig.Pixel(x, y) == cone || rig.Pixel(x, y + 1) == cone;
        }
        QVERIFY2(columns > 50 && hit > columns / 2 && hit < columns * 9 / 10,
                 qPrintable(QStringLiteral("z %3: %1 of %2 columns").arg(hit).arg(columns).arg(beside)));
    }
    // The points on those lines: their events on the curve, its nearest
    // drawn pixel at most a gap between dashes (and the worldline crossing
    // there) away.
    int onLine = 0;
    for (int r = 1; r <= p.RowCount; ++r)
        for (int k = 1; k <= p.RayCount; ++k)
            for (double beside : besides) {
                const RayPoint& ray = rig.sim.Scene().PointTable[r][k];
                if (std::fabs(ray.Position.Z - beside) > 1e-9)
                    continue;
                ++onLine;
                const QPoint at(m.X(ray.Position.X), m.Y(ray.EmitTime));
                int nearest = INT_MAX;
                for (const QPoint q : drawn)
                    nearest = std::min(nearest, std::max(std::abs(q.x() - at.x()), std::abs(q.y() - at.y())));
                QVERIFY2(std::abs(at.y() - coneRow(at.x(), beside)) <= 1, qPrintable(QStringLiteral("row %1 off the curve").arg(r)));
                QVERIFY2(nearest <= 8, qPrintable(QStringLiteral("row %1: %2 pixels").arg(r).arg(nearest)));
            }
    QCOMPARE(onLine, p.RowCount * int(besides.size()));
}

void TestSpaceTime::worldlineSpacing_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<double>("depth");   // of the moving block, world units
    QTest::newRow("relativistic 0.9 c: 20 / gamma") << Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9}) << 20 * std::sqrt(1 - 0.81);
    QTest::newRow("classical 0.9 c: the rest depth") << Rig::Set({.RowCount = 2, .Simultaneous = false, .Velocity = 0.9}) << 20.0;
    QTest::newRow("relativistic 0.6 c backward") << Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Forward = false, .Velocity = 0.6}) << 16.0;
    QTest::newRow("relativistic pass 0.8 c") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Relativistic = true, .Velocity = 0.8, .RayCount = 7}) << 12.0;
}

void TestSpaceTime::worldlineSpacing()
{
    // Along each row of pixels the back row's worldline lies the block's
    // depth, as it moves, behind the front's.
    QFETCH(ParameterSet, p);
    QFETCH(double, depth);
    Rig rig;
    rig.Start(p);
    rig.sim.SetViews(Diagram());
    // Before any emission dot sits on a worldline.
    rig.sim.ShowFrame(0);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const int now = m.Y(rig.sim.Timeline().FrameTime(0));
    const PackedColor object = rig.Colour(DiagramObjectColour);
    int measured = 0;
    for (int y = l.diagram.ViewTop() + 2; y < l.diagram.ViewBottom() - 2; y += 5) {
        if (std::abs(y - now) < 3)
            continue;
        std::vector<int> lines;
        for (int x = l.diagram.ViewLeft() + 2; x < l.diagram.ViewRight() - 2; ++x)
            if (rig.Pixel(x, y) == object)
                lines.push_back(x);
        // Rows where one of them has left the diagram, or the two meet, say nothing.
        if (lines.size() != 2)
            continue;
        ++measured;
        QVERIFY2(std::fabs((lines[1] - lines[0]) - depth * l.diagram.ScaleX()) <= 2,
                 qPrintable(QStringLiteral("row %1: %2 pixels, %3 wanted").arg(y).arg(lines[1] - lines[0]).arg(depth * l.diagram.ScaleX())));
    }
    QVERIFY(measured >= 5);
}

void TestSpaceTime::photographAndTexts_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("German") << true;
    QTest::newRow("English") << false;
}

void TestSpaceTime::photographAndTexts()
{
    QFETCH(bool, german);
    Rig rig;
    rig.Start(Rig::Set({.Simultaneous = false}));
    rig.K.SetLanguage(german ? Language::German : Language::English);
    rig.sim.SetViews(Diagram());
    // Half way through the run: the photograph's dot stands at its own time, not the frame's.
    rig.sim.ShowFrame(*rig.sim.Timeline().LastFrame() / 2);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const int cx = m.X(0), cy = m.Y(0);
    const PackedColor camera = rig.Colour(DiagramCameraColour);
    // A disc on the camera's worldline, wider than the line.
    for (const QPoint d : {QPoint(0, 0), QPoint(-3, 0), QPoint(3, 0), QPoint(-2, -2), QPoint(2, 2)})
        QVERIFY(rig.Pixel(cx + d.x(), cy + d.y()) == camera);
    for (const QPoint d : {QPoint(-3, -6), QPoint(3, 6), QPoint(-6, 0)})
        QVERIFY(rig.Pixel(cx + d.x(), cy + d.y()) != camera);

    // The texts in the frame's language, and none in the other.
    const QImage picture = rig.canvas.image();
    const QRect panel = l.panel;
    const auto texts = [](bool de) {
        return std::array{QString(de ? " Foto " : " photo "), QString(de ? "x / LE " : "x / u "),
                          QString(de ? "t / (LE/c)  Raum-Zeit-Diagramm" : "t / (u/c)  space-time diagram")};
    };
    const auto own = texts(german), other = texts(!german);
    const auto photo = Find(picture, Stamp(rig, own[0], DiagramCameraColour), panel);
    QVERIFY(photo);
    // Beside the dot, just above the photograph's row, clear of the dot and
    // of everything at earlier times (the emissions, the light).
    QVERIFY(photo->x() > cx && photo->x() < cx + 20);
    const int photoBottom = photo->y() + rig.canvas.textHeight(own[0]);
    QVERIFY2(photoBottom <= cy - 3 && photoBottom > cy - 10, qPrintable(QStringLiteral("%1 %2").arg(photoBottom).arg(cy)));
    const auto xTitle = Find(picture, Stamp(rig, own[1], DiagramAxisColour), panel);
    QVERIFY(xTitle && xTitle->y() > l.diagram.ViewBottom());
    const auto tTitle = Find(picture, Stamp(rig, own[2], DiagramAxisColour), panel);
    QVERIFY(tTitle && tTitle->y() + rig.canvas.textHeight(own[2]) <= l.diagram.ViewTop());
    QVERIFY(!Find(picture, Stamp(rig, other[0], DiagramCameraColour), panel));
    QVERIFY(!Find(picture, Stamp(rig, other[1], DiagramAxisColour), panel));
    QVERIFY(!Find(picture, Stamp(rig, other[2], DiagramAxisColour), panel));
}

void TestSpaceTime::currentTimeLine()
{
    Rig rig;
    rig.Start(Rig::Set({.Simultaneous = false, .Forward = false}));
    rig.sim.SetViews(Diagram());
    const std::int64_t last = *rig.sim.Timeline().LastFrame();
    for (std::int64_t k : {std::int64_t(0), last / 3, last / 2, last}) {
        rig.sim.ShowFrame(k);
        const SplitLayout l = LayoutOf(rig);
        const Mapper m(l.diagram);
        const int row = m.Y(rig.sim.Timeline().FrameTime(k));
        // Near the right edge, where no worldline or ray passes.
        const int column = l.diagram.ViewRight() - 3;
        QVERIFY2(rig.Pixel(column, row) == rig.Colour(DiagramTimeColour), qPrintable(QString::number(k)));
        QVERIFY(rig.Pixel(column, row - 2) != rig.Colour(DiagramTimeColour));
        QVERIFY(rig.Pixel(column, row + 2) != rig.Colour(DiagramTimeColour));
    }
}

void TestSpaceTime::planAndDiagramAgreeOnX()
{
    Rig rig;
    rig.Start(Rig::Set({.Simultaneous = false}));
    rig.sim.SetViews(Diagram());
    // A frame before the finished picture, whose axis would cover the camera's rim.
    rig.sim.ShowFrame(10);
    const SplitLayout l = LayoutOf(rig);
    // The kernel keeps the plan view's map after the frame.
    QCOMPARE(rig.K.World().ViewBottom(), l.plan.ViewBottom());
    QCOMPARE(rig.K.World().WorldXLeft(), l.plan.WorldXLeft());
    // The camera: its box's open side in the plan view, its worldline in the diagram.
    const int camera = rig.K.WorldToScreenX(0);
    QCOMPARE(rig.Pixel(camera, rig.K.WorldToScreenY(0) - 20), rig.Colour(ColorLightGray));
    const Mapper m(l.diagram);
    const double t = l.diagram.WorldYTop() - (l.diagram.WorldYTop() - l.diagram.WorldYBottom()) * 0.1;
    QCOMPARE(rig.Pixel(camera, m.Y(t)), rig.Colour(DiagramCameraColour));
    QVERIFY(rig.Pixel(camera - 2, m.Y(t)) != rig.Colour(DiagramCameraColour));
    // The front row's worldline, at x = (t + PhotoTime) v as the plan view moves it.
    const double frontThen = (-30 + rig.sim.Scene().PhotoTime) * 0.8;
    // A slanting line's pixel may lie one column beside the exact point.
    bool onLine = false;
    for (int dx = -1; dx <= 1; ++dx)
        onLine = onLine || rig.Pixel(rig.K.WorldToScreenX(frontThen) + dx, m.Y(-30)) == rig.Colour(DiagramObjectColour);
    QVERIFY(onLine);
}

void TestSpaceTime::comparisonOnTheFinishedPicture()
{
    Rig rig;
    rig.Start(Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9}));
    rig.sim.SetCompareOutline(true);
    rig.sim.SetViews(Diagram());
    const auto cyanInPanel = [&] {
        const SplitLayout l = LayoutOf(rig);
        int n = 0;
        for (int y = l.panel.top(); y <= l.panel.bottom(); ++y)
            for (int x = 0; x < rig.K.ScreenWidth(); ++x)
                n += rig.Pixel(x, y) == rig.Colour(DiagramCompareColour);
        return n;
    };
    rig.sim.ShowFrame(1);
    QCOMPARE(cyanInPanel(), 0);
    ShowLast(rig);
    QVERIFY(cyanInPanel() > 50);
    // Its back row is the classical one, 20 units behind the front.
    const Mapper m(LayoutOf(rig).diagram);
    const RayPoint& back = rig.sim.Run().OtherPoints()[2][7];
    QVERIFY(std::fabs(back.Position.X - (-15 - 20) / 0.1) < 1e-9);
    bool ring = false;
    for (int dx = -6; dx <= 6; ++dx)
        ring = ring || rig.Pixel(m.X(back.Position.X) + dx, m.Y(back.EmitTime)) == rig.Colour(DiagramCompareColour);
    QVERIFY(ring);
}

void TestSpaceTime::comparisonBeneathTheRunsLines_data()
{
    // Head-on the classical front row's points are the relativistic ones:
    // the comparison lies right on the run's outline and events.
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<bool>("spaceTime");
    const ParameterSet headOn = Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9});
    QTest::newRow("head-on block, plan view") << headOn << false;
    QTest::newRow("head-on block, diagram") << headOn << true;
    QTest::newRow("passing block, diagram")
        << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Velocity = 0.9, .PhotoPosition = 55, .RayCount = 21})
        << true;
    QTest::newRow("backward head-on block, diagram")
        << Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Forward = false, .Velocity = 0.9}) << true;
}

void TestSpaceTime::comparisonBeneathTheRunsLines()
{
    // Every pixel the run draws shows the run's own colour with the
    // comparison on: the other calculation's dashes only fill what was empty.
    QFETCH(ParameterSet, p);
    QFETCH(bool, spaceTime);
    Rig rig;
    rig.Start(p);
    if (spaceTime)
        rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const QImage own = rig.canvas.image().copy();
    rig.sim.SetCompareOutline(true);
    const QImage both = rig.canvas.image();
    const QRgb empty = QColor(rig.Colour(ColorBlack)).rgb() & 0xFFFFFF;
    int covered = 0, compared = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QRgb o = own.pixel(x, y) & 0xFFFFFF, b = both.pixel(x, y) & 0xFFFFFF;
            if (o != empty)
                covered += o != b;
            compared += o != b;
        }
    QCOMPARE(covered, 0);
    QVERIFY(compared > 50);
}

void TestSpaceTime::timeLabelsKeepTheirSign()
{
    // Far away the times are long numbers: each label left of the t axis is
    // drawn whole, minus sign and all, in the measured font.
    Rig rig;
    rig.Start(Rig::Set({.PhotoPosition = 1e6}));
    rig.sim.SetFitView(true);
    rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const double bottom = l.diagram.WorldYBottom(), top = l.diagram.WorldYTop();
    const double step = RoundStep((top - bottom) / 6);
    int labels = 0;
    for (double t = std::ceil(bottom / step) * step; t <= top; t += step) {
        if (t > -step / 2)
            continue;
        const QString text = FormatReal(t, {1, 0});
        QVERIFY(text.startsWith(QLatin1Char('-')) && text.size() >= 7);
        // Wider than the room left of the axis it reaches over it.
        const int width = std::max(l.diagram.ViewLeft(), rig.canvas.textWidth(text));
        const QRect area(0, m.Y(t) - rig.K.CharHeight(), width, 2 * rig.K.CharHeight());
        QVERIFY2(Find(rig.canvas.image(), Stamp(rig, text, DiagramAxisColour), area), qPrintable(text));
        ++labels;
    }
    QVERIFY(labels >= 3);
}

void TestSpaceTime::offLeavesFramesAsTheyWere()
{
    Rig rig;
    rig.Start(Rig::Set({.RowCount = 2, .Simultaneous = false}));
    rig.sim.ShowFrame(20);
    const QImage before = rig.canvas.image().copy();
    ExtraViews all;
    all.spaceTime = all.measure = all.legend = true;
    rig.sim.SetViews(all);
    QVERIFY(rig.canvas.image() != before);
    rig.sim.SetViews(ExtraViews());
    QCOMPARE(rig.canvas.image(), before);
    // And the frames after it too.
    rig.sim.ShowFrame(21);
    const QImage next = rig.canvas.image().copy();
    Rig plain;
    plain.Start(Rig::Set({.RowCount = 2, .Simultaneous = false}));
    plain.sim.ShowFrame(21);
    QCOMPARE(next, plain.canvas.image());
}

void TestSpaceTime::filmPositions()
{
    // Head-on the camera looks along -x, up is +z; passed by, it looks up, right is +x.
    QCOMPARE(FilmPosition(-10, 0, false), 0.0);
    QVERIFY(std::fabs(FilmPosition(-10, 10, false) - 0.5) < 1e-15);
    QVERIFY(std::fabs(FilmPosition(-10, -10, false) + 0.5) < 1e-15);
    QCOMPARE(FilmPosition(0, 10, true), 0.0);
    QVERIFY(std::fabs(FilmPosition(-10, 10, true) + 0.5) < 1e-15);
    // Behind the camera's side the strip ends.
    QCOMPARE(FilmPosition(10, 1, false), 1.0);
    const FilmStrip upright = FilmStripOf(MapOf(50, 750, 50, 250), false, 0);
    QVERIFY(upright.upright && upright.rect.left() > 750 && upright.rect.right() < 800);
    QCOMPARE(upright.PixelOf(1), 50);
    QCOMPARE(upright.PixelOf(-1), 250);
    QCOMPARE(upright.PixelOf(0), 150);
    const FilmStrip lying = FilmStripOf(MapOf(50, 750, 50, 250), true, 200);
    QVERIFY(!lying.upright && lying.rect.top() > 250);
    QCOMPARE(lying.PixelOf(-1), 50);
    QCOMPARE(lying.PixelOf(1), 750);
}

void TestSpaceTime::filmStrip_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::newRow("head-on stick forward") << Rig::Set({.Simultaneous = false});
    QTest::newRow("pass block forward") << Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .RayCount = 9});
}

void TestSpaceTime::filmStrip()
{
    QFETCH(ParameterSet, p);
    Rig rig;
    rig.Start(p);
    rig.sim.SetViews(Diagram());
    rig.sim.ShowFrame(0);
    const FilmStrip strip = StripOf(rig);
    // Upright at the right edge it would run through the header's comparison label.
    QVERIFY(strip.rect.top() > HeaderBottom(rig.K));
    // In its own part of the area, the plan view's map clear of it.
    const ViewLayout& parts = rig.sim.Placement()->rects;
    QVERIFY(parts.film.contains(strip.rect));
    QVERIFY(!parts.plan.intersects(parts.film));
    const int inner = strip.upright ? strip.rect.left() + 2 : strip.rect.top() + 2;
    const int outer = strip.upright ? strip.rect.right() - 2 : strip.rect.bottom() - 2;
    const auto at = [&](int across, int along) {
        return strip.upright ? rig.Pixel(across, along) : rig.Pixel(along, across);
    };
    const auto lightRed = [&] {
        int n = 0;
        for (int along = strip.upright ? strip.rect.top() : strip.rect.left();
             along <= (strip.upright ? strip.rect.bottom() : strip.rect.right()); ++along)
            n += at(inner, along) == rig.Colour(ColorLightRed);
        return n;
    };
    // Before any light has arrived the film holds only where the points are.
    QCOMPARE(lightRed(), 0);
    ShowLast(rig);
    QVERIFY(lightRed() > 0);
    const SceneGeometry& s = rig.sim.Scene();
    for (int r = 1; r <= p.RowCount; ++r)
        for (int k = 1; k <= p.RayCount; ++k) {
            const RayPoint& ray = s.PointTable[r][k];
            // The direction of arrival, worked out here from the emission point.
            const double angle = p.PassBy ? std::atan(ray.Position.X / ray.Position.Z)
                                          : std::atan(ray.Position.Z / -ray.Position.X);
            const int along = strip.PixelOf(angle / (std::numbers::pi / 2));
            QVERIFY2(at(inner, along) == rig.Colour(ColorLightRed), qPrintable(QStringLiteral("%1 %2").arg(r).arg(k)));
            const double x = s.PhotoPosition - (r - 1) * s.RowSpacing;
            const double still = p.PassBy ? std::atan(x / ray.Position.Z) : std::atan(ray.Position.Z / -x);
            QCOMPARE(at(outer, strip.PixelOf(still / (std::numbers::pi / 2))), rig.Colour(DiagramCompareColour));
        }
}

void TestSpaceTime::filmStripSaysWhatItMaps_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<QString>("name");
    QTest::newRow("German, head-on") << Language::German << false << "Winkel";
    QTest::newRow("German, pass flight") << Language::German << true << "Winkel";
    QTest::newRow("English, head-on") << Language::English << false << "angle";
    QTest::newRow("English, pass flight") << Language::English << true << "angle";
}

void TestSpaceTime::filmStripSaysWhatItMaps()
{
    // The strip is a scale of the angle seen, not a film: it is named so
    // beside its end, with a mark every 45 degrees on its outer side.
    QFETCH(Language, language);
    QFETCH(bool, passBy);
    QFETCH(QString, name);
    Rig rig;
    rig.K.SetLanguage(language);
    rig.Start(Rig::Set({.Simultaneous = false, .PassBy = passBy}));
    rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const FilmStrip strip = StripOf(rig);
    // Its name inside the strip's own part of the area, next to the strip.
    const QRect near = strip.rect.adjusted(-8 * rig.K.CharWidth(), -2 * rig.K.CharHeight(), 8 * rig.K.CharWidth(), 2 * rig.K.CharHeight())
                           .intersected(rig.sim.Placement()->rects.film);
    QVERIFY(Find(rig.canvas.image(), Stamp(rig, name, DiagramAxisColour), near));
    const PackedColor axis = rig.Colour(DiagramAxisColour);
    for (double degrees : {-90.0, -45.0, 0.0, 45.0, 90.0}) {
        const int along = strip.PixelOf(degrees / 90);
        const PackedColor mark = strip.upright ? rig.Pixel(strip.rect.right() + 2, along)
                                               : rig.Pixel(along, strip.rect.bottom() + 2);
        QVERIFY2(mark == axis, qPrintable(QString::number(degrees)));
    }
    const int between = strip.PixelOf(22.5 / 90);
    QVERIFY(axis != (strip.upright ? rig.Pixel(strip.rect.right() + 2, between) : rig.Pixel(between, strip.rect.bottom() + 2)));
}

void TestSpaceTime::ruler()
{
    Rig rig;
    QVERIFY(!rig.sim.RulerAt(QPoint(100, 100), QPoint(200, 200)));
    rig.Start(Rig::Set({.Simultaneous = false}));
    rig.sim.ShowFrame(0);
    // The standard window: 240 units over 700 pixels across, 170 over 500 up.
    const auto plain = rig.sim.RulerAt(QPoint(50, 550), QPoint(750, 50));
    QVERIFY(plain && !plain->inDiagram);
    QVERIFY(std::fabs(plain->dx - 240) < 1e-9 && std::fabs(plain->dz - 170) < 1e-9);
    QVERIFY(std::fabs(plain->distance - std::hypot(240.0, 170.0)) < 1e-9);
    QVERIFY(RulerText(*plain, Language::German).contains(QStringLiteral("294.1 LE")));
    QVERIFY(RulerText(*plain, Language::English).contains(QStringLiteral("294.1 u")));

    // With the diagram: the same x in both views, and time in the lower one.
    rig.sim.SetViews(Diagram());
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const auto diagram = rig.sim.RulerAt(QPoint(m.X(-100), m.Y(-150)), QPoint(m.X(0), m.Y(-50)));
    QVERIFY(diagram && diagram->inDiagram);
    // Each end rounded to its pixel: together at most one pixel's worth.
    const double pixel = 1 / l.diagram.ScaleX();
    QVERIFY2(std::fabs(diagram->dx - 100) <= pixel, qPrintable(QString::number(diagram->dx)));
    QVERIFY2(std::fabs(diagram->dt - 100) <= pixel, qPrintable(QString::number(diagram->dt)));
    QVERIFY(RulerText(*diagram, Language::English).contains(QStringLiteral("u/c")));
    const auto plan = rig.sim.RulerAt(QPoint(rig.K.WorldToScreenX(-100), 100), QPoint(rig.K.WorldToScreenX(0), 100));
    QVERIFY(plan && !plan->inDiagram);
    QVERIFY(std::fabs(plan->dx - 100) < 1);
    // From one view into the other there is nothing to read.
    QVERIFY(!rig.sim.RulerAt(QPoint(100, 100), QPoint(m.X(0), m.Y(-50))));
}

void TestSpaceTime::measurementTable()
{
    const ParameterSet p = Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9});
    const auto values = MeasurePicture(p, DeriveScene(p, Language::German));
    const QStringList de = MeasurementLines(values, Language::German), en = MeasurementLines(values, Language::English);
    QCOMPARE(de.size(), int(values.size()) + 1);
    QVERIFY(de[0].contains(QStringLiteral("Messwerte")));
    QVERIFY(en[0].contains(QStringLiteral("Measurements")));
    // The front's middle on the flight line sent its light at -15 / (1 - 0.9).
    QVERIFY(en.filter(QStringLiteral("emission of the front face")).value(0).contains(QStringLiteral("-150.00 u/c")));
    QVERIFY(de.filter(QStringLiteral("Biegung der Vorderseite")).value(0).contains(QStringLiteral("LE")));
    QVERIFY(de.filter(QStringLiteral("Rückseite sichtbar")).value(0).contains(QStringLiteral("nein")));
    // In the picture: the table's lines in the chosen language, right-aligned.
    Rig rig;
    rig.K.SetLanguage(Language::English);
    rig.Start(p);
    ExtraViews v;
    v.measure = true;
    rig.sim.SetViews(v);
    ShowLast(rig);
    // In its own part at the area's right edge, below the header.
    const ViewLayout& parts = rig.sim.Placement()->rects;
    const QRect table = parts.table;
    QVERIFY(!table.isEmpty() && !table.intersects(parts.plan) && !table.intersects(parts.header));
    QCOMPARE(table.right(), rig.K.ScreenWidth() - 1);
    // Its first value's line in white.
    int white = 0;
    for (int y = table.top() + rig.K.CharHeight(); y < table.top() + 2 * rig.K.CharHeight() + 4; ++y)
        for (int x = table.left(); x <= table.right(); ++x)
            white += rig.Pixel(x, y) == rig.Colour(ColorWhite);
    QVERIFY(white > 20);
}

void TestSpaceTime::measurementTableLines_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("english") << Language::English << QStringList{
        QStringLiteral(" Measurements of the picture "),
        QStringLiteral(" rest depth                         20.00 u     "),
        QStringLiteral(" depth at one time                   8.72 u     "),
        QStringLiteral(" photo depth of the side face       11.22 u     "),
        QStringLiteral(" photo depth / rest depth            0.56       "),
        QStringLiteral(" motion of the side face      approaching       "),
        QStringLiteral(" emission of the back face        -157.03 u/c   "),
        QStringLiteral(" bend of the back face               6.98 u     "),
        QStringLiteral(" shear of the back outline         -57.04 °     "),
        QStringLiteral(" front face seen                       no       "),
        QStringLiteral(" back face seen                       yes       "),
        QStringLiteral(" side face seen                       yes       "),
        QStringLiteral(" apparent rotation, front           76.98 °     "),
    };
    QTest::newRow("german") << Language::German << QStringList{
        QStringLiteral(" Messwerte des Bildes "),
        QStringLiteral(" Tiefe in Ruhe                      20.00 LE    "),
        QStringLiteral(" Tiefe zu einer Zeit                 8.72 LE    "),
        QStringLiteral(" Fototiefe der Seitenfläche         11.22 LE    "),
        QStringLiteral(" Fototiefe / Ruhetiefe               0.56       "),
        QStringLiteral(" Bewegung der Seitenfläche    kommt näher       "),
        QStringLiteral(" Aussendung der Rückseite         -157.03 LE/c  "),
        QStringLiteral(" Biegung der Rückseite               6.98 LE    "),
        QStringLiteral(" Scherung des Umrisses hinten      -57.04 °     "),
        QStringLiteral(" Vorderseite sichtbar                nein       "),
        QStringLiteral(" Rückseite sichtbar                    ja       "),
        QStringLiteral(" Seitenfläche sichtbar                 ja       "),
        QStringLiteral(" scheinbare Drehung vorn            76.98 °     "),
    };
}

void TestSpaceTime::measurementTableLines()
{
    // The lines the table draws for a block passing at 0.9 c, past the
    // camera as in the rotation preset: its values checked apart in
    // tst_measurements, here their labels, words, units and columns.
    QFETCH(Language, language);
    QFETCH(QStringList, expected);
    const ParameterSet p = Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = true, .Relativistic = true,
                                     .Velocity = 0.9, .PhotoPosition = 55});
    const QStringList lines = MeasurementLines(MeasurePicture(p, DeriveScene(p, language)), language);
    QCOMPARE(lines, expected);
}

void TestSpaceTime::legend_data()
{
    QTest::addColumn<bool>("blackWhite");
    QTest::addColumn<bool>("passBy");
    QTest::newRow("colour head-on") << false << false;
    QTest::newRow("colour passing") << false << true;
    QTest::newRow("black and white head-on") << true << false;
    QTest::newRow("black and white passing") << true << true;
}

void TestSpaceTime::legend()
{
    QFETCH(bool, blackWhite);
    QFETCH(bool, passBy);
    const auto names = [](const std::vector<LegendEntry>& e) {
        QStringList n;
        for (const LegendEntry& x : e)
            n << x.name;
        return n;
    };
    const auto plain = LegendEntries(Language::English, false, false, false);
    const auto full = LegendEntries(Language::English, true, true, true);
    QVERIFY(full.size() > plain.size());
    QVERIFY(names(full).contains(QStringLiteral("outline of the other calculation")));
    QVERIFY(names(full).contains(QStringLiteral("worldline of the camera")));
    QVERIFY(!names(plain).contains(QStringLiteral("outline of the other calculation")));
    QVERIFY(!names(plain).contains(QStringLiteral("emission event")));
    QVERIFY(names(LegendEntries(Language::German, true, true, true)).contains(QStringLiteral("Kontur der anderen Rechnung")));
    QCOMPARE(LegendEntries(Language::German, true, true, true).size(), full.size());

    // Drawn with the diagram, in the picture's colours or ink: each sample at
    // the left of its line, in its colour.
    Rig rig;
    rig.K.SetLanguage(Language::English);
    if (blackWhite) {
        rig.K.SetColorMode(0);
        rig.K.InitPrintPalette();
    }
    rig.Start(Rig::Set({.Simultaneous = false, .PassBy = passBy}));
    ExtraViews v = Diagram();
    v.legend = true;
    rig.sim.SetViews(v);
    ShowLast(rig);
    const auto entries = LegendEntries(Language::English, !passBy, false, true, PictureLook{blackWhite, false});
    const LegendLayout l = LayOutLegend(rig.K, entries, rig.sim.Placement()->rects.legend);
    QCOMPARE(l.shown, int(entries.size()));
    for (int i = 0; i < l.shown; ++i) {
        const LegendEntry& e = entries[size_t(i)];
        const int x0 = l.box.left() + i / l.rows * l.columnWidth + rig.K.CharWidth() / 2, x1 = x0 + 4 * rig.K.CharWidth();
        const int y = l.box.top() + 2 + l.rowHeight / 2 + i % l.rows * l.rowHeight;
        const PackedColor ink = rig.Colour(e.colour);
        const int middle = (x0 + x1) / 2, radius = ScaledPixels(DotRadius, 1);
        switch (e.sample) {
        case LegendSample::Dot:
            QVERIFY2(rig.Pixel(middle, y) == ink, qPrintable(e.name));
            break;
        case LegendSample::Ring:
            QVERIFY2(rig.Pixel(middle, y) != ink
                         && (rig.Pixel(middle + radius, y) == ink || rig.Pixel(middle + radius - 1, y) == ink),
                     qPrintable(e.name));
            break;
        case LegendSample::Camera:
        case LegendSample::FilmInner:
        case LegendSample::FilmOuter: {
            // Marks on one half of the strip's piece only; the camera's box open inside.
            const int mark = x0 + (x1 - x0) / 4, half = std::max(2, l.rowHeight / 2 - 2);
            if (e.sample == LegendSample::Camera) {
                QVERIFY2(rig.Pixel(middle, y) != ink && rig.Pixel(middle + half, y) == ink, qPrintable(e.name));
            } else {
                const bool inner = e.sample == LegendSample::FilmInner;
                QVERIFY2((rig.Pixel(mark, y + half / 2 + 1) == ink) == inner, qPrintable(e.name));
                QVERIFY2((rig.Pixel(mark, y - half / 2 - 1) == ink) == !inner, qPrintable(e.name));
            }
            break;
        }
        case LegendSample::Line: {
            int drawn = 0;
            for (int x = x0; x <= x1; ++x)
                drawn += rig.Pixel(x, y) == ink;
            QVERIFY2(drawn > 0, qPrintable(e.name));
            break;
        }
        }
    }
}

void TestSpaceTime::legendInBlackAndWhite()
{
    // In one ink every kind the key names has its own sample: no two alike,
    // whichever entries are shown.
    for (bool headOn : {false, true})
        for (bool compare : {false, true})
            for (bool projector : {false, true}) {
                const auto entries = LegendEntries(Language::English, headOn, compare, true, PictureLook{true, projector});
                for (size_t i = 0; i < entries.size(); ++i)
                    for (size_t j = i + 1; j < entries.size(); ++j) {
                        const LegendEntry &a = entries[i], &b = entries[j];
                        const bool same = a.sample == b.sample
                                          && (a.sample != LegendSample::Line
                                              || (a.lineStyle == b.lineStyle && a.lineWidth == b.lineWidth));
                        QVERIFY2(!same, qPrintable(a.name + QStringLiteral(" / ") + b.name));
                    }
            }
    // The diagram's samples are its lines' looks, in both looks of the picture.
    for (bool print : {false, true}) {
        const auto entries = LegendEntries(Language::English, true, false, true, PictureLook{print, false});
        const auto find = [&](const char* name) {
            for (const LegendEntry& e : entries)
                if (e.name == QLatin1String(name))
                    return e;
            return LegendEntry{};
        };
        const std::pair<const char*, DiagramLine> lines[] = {{"worldlines of the object", DiagramLine::Object},
                                                             {"worldline of the camera", DiagramLine::Camera},
                                                             {"current time", DiagramLine::Time},
                                                             {"light cone of the camera", DiagramLine::Cone}};
        for (const auto& [name, kind] : lines) {
            const LegendEntry e = find(name);
            QCOMPARE(e.sample, LegendSample::Line);
            QCOMPARE((LineLook{e.lineStyle, e.lineWidth}), DiagramLook(kind, print));
        }
        QCOMPARE(find("emission event").sample, print ? LegendSample::Ring : LegendSample::Dot);
    }

    // And the diagram draws them so: in ink the camera's worldline is as wide
    // as its sample and the emission events are rings, the paper inside.
    Rig rig;
    rig.K.SetColorMode(0);
    rig.K.InitPrintPalette();
    rig.Start(Rig::Set({.Simultaneous = false}));
    rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const SplitLayout l = LayoutOf(rig);
    const Mapper m(l.diagram);
    const PackedColor ink = rig.Colour(ColorWhite), paper = rig.Colour(ColorBlack);
    const int row = (m.Y(0) + l.diagram.ViewBottom()) / 2;   // long before the photograph: the light is far off
    int wide = 0;
    for (int x = m.X(0) - 4; x <= m.X(0) + 4; ++x)
        wide += rig.Pixel(x, row) == ink;
    QCOMPARE(wide, DiagramLook(DiagramLine::Camera, true).width);
    // The last drawn, so that no neighbour's rim crosses it.
    const RayPoint& ray = rig.sim.Scene().PointTable[1][rig.sim.RunParameters().RayCount];
    const QPoint event(m.X(ray.Position.X), m.Y(ray.EmitTime));
    QCOMPARE(rig.Pixel(event.x(), event.y()), paper);
    QVERIFY(rig.Pixel(event.x() + DotRadius, event.y()) == ink || rig.Pixel(event.x() + DotRadius - 1, event.y()) == ink);
}

void TestSpaceTime::keyAndTableFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<bool>("tableShown");   // else folded away, with a note
    QTest::addColumn<bool>("everyEntry");   // the key shows all its entries
    QTest::newRow("640x480 head-on") << QSize(640, 480) << false << false << true;
    QTest::newRow("640x480 passing") << QSize(640, 480) << true << false << true;
    QTest::newRow("800x600 head-on") << QSize(800, 600) << false << true << true;
    QTest::newRow("1280x720 head-on") << QSize(1280, 720) << false << true << true;
    QTest::newRow("1920x1080 passing") << QSize(1920, 1080) << true << true << true;
}

void TestSpaceTime::keyAndTableFit()
{
    // Every view on: the key and the table each in its own part of the
    // picture, below the header and apart from every other part; where the
    // table does not fit it folds away and a note says so; the key shows
    // what fits.
    QFETCH(QSize, size);
    QFETCH(bool, passBy);
    QFETCH(bool, tableShown);
    QFETCH(bool, everyEntry);
    Rig rig(size.width(), size.height());
    rig.K.SetLanguage(Language::English);
    const ParameterSet p = Rig::Set({.RowCount = 2, .Simultaneous = false, .PassBy = passBy, .Relativistic = true,
                                     .Velocity = 0.9});
    rig.Start(p);
    ExtraViews all;
    all.spaceTime = all.measure = all.legend = true;
    rig.sim.SetViews(all);
    ShowLast(rig);
    const QRect picture(QPoint(0, 0), size);
    const ViewLayout& parts = rig.sim.Placement()->rects;
    const std::vector<QRect> placed = parts.Parts();
    for (size_t i = 0; i < placed.size(); ++i) {
        QVERIFY(picture.contains(placed[i]));
        for (size_t j = i + 1; j < placed.size(); ++j)
            QVERIFY(!placed[i].intersects(placed[j]));
    }
    QCOMPARE(!parts.table.isEmpty(), tableShown);
    QCOMPARE(parts.tableFolded, !tableShown);
    QCOMPARE(!parts.note.isEmpty(), parts.tableFolded || parts.legendFolded);
    if (tableShown) {
        const QRect table = MeasurementTableBox(rig.K, MeasurementLines(MeasurePicture(p, rig.sim.Scene()), Language::English),
                                                parts.table.right() + 1, parts.table.top());
        QVERIFY(parts.table.contains(table));
        QVERIFY(table.top() >= HeaderBottom(rig.K));
    }
    const auto entries = LegendEntries(Language::English, !passBy, false, true);
    const LegendLayout key = LayOutLegend(rig.K, entries, parts.legend);
    QVERIFY(key.shown > 0);
    QVERIFY(parts.legend.contains(key.box));
    QVERIFY(key.box.top() >= HeaderBottom(rig.K));   // the header's rows end above it
    QCOMPARE(key.shown == int(entries.size()), everyEntry);
}

void TestSpaceTime::planLabelsApartBesideTheDiagram_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("labelled");   // room for a label beside the z labels
    QTest::newRow("800x600") << QSize(800, 600) << false;
    QTest::newRow("1600x900") << QSize(1600, 900) << true;
}

void TestSpaceTime::planLabelsApartBesideTheDiagram()
{
    // The diagram widens the plan view's x: its labels left of the camera, on
    // their row below the flight line, stand two spaces apart at least, so no
    // group of them is wider than one label.
    QFETCH(QSize, size);
    QFETCH(bool, labelled);
    Rig rig(size.width(), size.height());
    rig.Start(Rig::Set({.RowCount = 2, .Simultaneous = false, .Relativistic = true, .Velocity = 0.9}));
    rig.sim.SetViews(Diagram());
    ShowLast(rig);
    const Kernel& k = rig.K;
    const int camera = k.WorldToScreenX(0);
    // Below the ticks (5 or 10 pixels) and a line: the labels' row.
    const int from = k.WorldToScreenY(0) + 5 + k.CharHeight(), to = from + 5 + k.CharHeight();
    const PackedColor label = rig.Colour(ColorDarkGray);
    QList<QPair<int, int>> runs;   // first and last column of each group of label pixels
    // Short of the z labels: right-aligned 10 pixels left of the z axis, at most four characters.
    for (int x = k.World().ViewLeft(); x < camera - 20 - 4 * k.CharWidth(); ++x) {
        bool any = false;
        for (int y = from; y < to; ++y)
            any = any || rig.Pixel(x, y) == label;
        if (!any)
            continue;
        if (!runs.isEmpty() && x - runs.last().second < 2 * k.CharWidth())
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    QCOMPARE(!runs.isEmpty(), labelled);
    for (const auto& [first, last] : runs)
        QVERIFY2(last - first < 5 * k.CharWidth(), qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
}

QTEST_MAIN(TestSpaceTime)
#include "tst_spacetime.moc"
