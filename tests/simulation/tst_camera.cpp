// The camera picture's model and pixels against solutions worked out apart
// from the program (independent.h): the corners' emission events, what the
// object hides of itself, the Doppler factor, the first point each pixel's
// light left, the turn of a far small cube seen at right angles, and the
// camera inside the object.

#include "../independent.h"

#include "kernel/canvas.h"
#include "kernel/color.h"
#include "model/camera.h"
#include "model/cameraobject.h"
#include "model/cameratable.h"
#include "model/dopplercolours.h"
#include "model/picturerotation.h"
#include "model/preparedrun.h"
#include "picture/cameracast.h"
#include "picture/camerapicture.h"
#include "picture/camerapicturecache.h"
#include "picture/camerapointing.h"
#include "picture/parallelrows.h"
#include "simulation/offscreenrun.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <vector>

using namespace lumorra;
namespace ind = independent;

namespace {

struct Flight {
    bool block = true, pass = true, relativistic = true;
    double velocity = 0.9, position = -15, height = 20, length = 100;
};

ParameterSet ParametersOf(const Flight& f)
{
    ParameterSet p;
    p.RowCount = f.block ? 2 : 1;
    p.PassBy = f.pass;
    p.Relativistic = f.relativistic;
    p.Simultaneous = false;
    p.Velocity = f.velocity;
    p.PhotoPosition = f.position;
    p.Height = f.height;
    p.ObjectLength = f.length;
    return p;
}

double GammaOf(const Flight& f) { return f.relativistic ? 1 / std::sqrt(1 - f.velocity * f.velocity) : 1.0; }

// The box as the camera's frame sees it moving, for the independent slab test
// of light arriving at camera time tc (the box's front then at X + v tc).
ind::MovingBox MovingBoxOf(const Flight& f, const SceneGeometry& s, double tc = 0)
{
    const double centre = f.pass ? 1.25 * f.length : 0;
    return {s.PhotoPosition + f.velocity * tc, f.block ? 20 / GammaOf(f) : 0, f.velocity,
            -f.height / 2, f.height / 2, centre - f.length / 2, centre + f.length / 2};
}

ind::Vec3 ToInd(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Unit(Vec3 v) { return v * (1 / Norm(v)); }

// Whether light arriving at the camera along -d met the moving box: light
// from far behind along the same line passes through a box exactly then; a
// plate it crosses where the line meets the plate's moving plane.
bool LineMeets(const ind::MovingBox& box, Vec3 d)
{
    if (box.depth > 0) {
        const double far = 1e5;
        return ind::Blocked(box, ToInd(d * far), -far);
    }
    // s d.x = front - v s at the emission time -s.
    const double s = box.front / (d.x + box.beta);
    const double y = s * d.y, z = s * d.z;
    return s > 0 && y > box.y0 && y < box.y1 && z > box.z0 && z < box.z1;
}

void FlightRows()
{
    QTest::addColumn<Flight>("flight");
    QTest::newRow("block pass 0.9") << Flight{};
    QTest::newRow("block pass classical 0.9") << Flight{true, true, false};
    QTest::newRow("stick pass 0.5") << Flight{false, true, true, 0.5};
    QTest::newRow("block head-on 0.8 before the camera") << Flight{true, false, true, 0.8, -40};
    QTest::newRow("block head-on classical passed") << Flight{true, false, false, 0.6, 60};
    QTest::newRow("block receding") << Flight{true, true, true, 0.7, 300};
    QTest::newRow("tall block level with the camera") << Flight{true, true, true, 0.95, 10, 300};
    QTest::newRow("cube near the camera's line") << Flight{true, true, true, 0.5, 5, 20, 20};
}

} // namespace

Q_DECLARE_METATYPE(Flight)

class TestCamera : public QObject {
    Q_OBJECT

private slots:
    void cornersEmitWhereTheLightDelaySays_data() { FlightRows(); }
    void cornersEmitWhereTheLightDelaySays();
    void visibleExactlyWhenNothingBlocks_data() { FlightRows(); }
    void visibleExactlyWhenNothingBlocks();
    void eachPixelMeetsTheFirstPoint_data();
    void eachPixelMeetsTheFirstPoint();
    void farCubeTurnsByArcsinOrShears_data();
    void farCubeTurnsByArcsinOrShears();
    void turnReadFromThePicture_data();
    void turnReadFromThePicture();
    void outlinePointMarkedWhereTheFrameShowsIt_data();
    void outlinePointMarkedWhereTheFrameShowsIt();
    void cameraInsideSaysSo();
    void dopplerColoursFollowTheBlackBody();
    void dopplerEntryWithoutLogarithm();
    void rowChunksCoverEachRowOnce_data();
    void rowChunksCoverEachRowOnce();
    void keptPicturesAreTheCastOnes_data();
    void keptPicturesAreTheCastOnes();
};

void TestCamera::cornersEmitWhereTheLightDelaySays()
{
    QFETCH(Flight, flight);
    const PreparedRun run = RequireRun(ParametersOf(flight), Language::English);
    const std::vector<CameraCorner> corners = CameraCorners(run);
    QCOMPARE(corners.size(), std::size_t(flight.block ? 8 : 4));
    for (const CameraCorner& c : corners) {
        // Where the corner is at the photograph: its rest place along the flight, contracted.
        const double x0 = run.Scene().PhotoPosition + c.rest.x / GammaOf(flight);
        const double te = ind::EmissionTime(x0, c.rest.y, c.rest.z, flight.velocity);
        const ind::Vec3 e = ind::EmissionPoint(x0, c.rest.y, c.rest.z, flight.velocity);
        const double scale = 1 + std::fabs(te);
        QVERIFY2(std::fabs(c.emission.time - te) < 1e-9 * scale, qPrintable(QString::number(c.corner)));
        QVERIFY(std::fabs(c.emission.point.x - e.x) < 1e-9 * scale);
        QCOMPARE(c.emission.point.y, e.y);
        QCOMPARE(c.emission.point.z, e.z);
        const double d = ind::DopplerFactor(ind::TravelDirection(e), flight.velocity, flight.relativistic);
        QVERIFY2(std::fabs(c.doppler - d) < 1e-9 * d, qPrintable(QString("%1 vs %2").arg(c.doppler).arg(d)));
    }
    // The heights are the corners' own: -H/2 and H/2, across as the plan's.
    QCOMPARE(corners.front().rest.y, -flight.height / 2);
    QCOMPARE(corners.back().rest.y, flight.height / 2);
}

void TestCamera::visibleExactlyWhenNothingBlocks()
{
    QFETCH(Flight, flight);
    const PreparedRun run = RequireRun(ParametersOf(flight), Language::English);
    const CameraObject o = CameraObjectOf(run.Parameters(), run.Scene(), flight.relativistic);
    const ind::MovingBox box = MovingBoxOf(flight, run.Scene());
    // Corners, and points spread over every face.
    for (const CameraCorner& c : CameraCorners(run)) {
        const double x0 = run.Scene().PhotoPosition + c.rest.x / GammaOf(flight);
        const ind::Vec3 e = ind::EmissionPoint(x0, c.rest.y, c.rest.z, flight.velocity);
        QCOMPARE(c.visible, !ind::Blocked(box, e, ind::EmissionTime(x0, c.rest.y, c.rest.z, flight.velocity)));
    }
    int seen = 0, hidden = 0;
    const double xs[] = {0, o.back / 3, o.back}, ys[] = {-o.halfHeight, 0.3 * o.halfHeight, o.halfHeight};
    for (const double x : xs)
        for (const double y : ys)
            for (const double f : {0.0, 0.37, 1.0}) {
                const Vec3 rest{x, y, o.zLow + f * (o.zHigh - o.zLow)};
                const Emission e = EmissionOf(o, rest, 0);
                const double s = Norm(e.point);
                const bool blocked = Blocked(o, Unit(e.point), s, 0);
                QCOMPARE(blocked, ind::Blocked(box, ToInd(e.point), e.time));
                (blocked ? hidden : seen) += 1;
            }
    QVERIFY(seen > 0);
    // The closed criteria: the front face is seen when the camera is ahead
    // of its plane at the photograph, the back when it has passed.
    if (flight.block) {
        const double X = run.Scene().PhotoPosition, depth = 20 / GammaOf(flight);
        const auto middle = [&](double x) {
            const Emission e = EmissionOf(o, {x, 0, (o.zLow + o.zHigh) / 2}, 0);
            return !Blocked(o, Unit(e.point), Norm(e.point), 0);
        };
        QCOMPARE(middle(0), X < 0);
        QCOMPARE(middle(o.back), X - depth > 0);
        QVERIFY(hidden > 0);
    } else {
        QCOMPARE(hidden, 0);   // a plate never hides itself
    }
}

void TestCamera::eachPixelMeetsTheFirstPoint_data()
{
    QTest::addColumn<Flight>("flight");
    QTest::addColumn<double>("tc");
    QTest::newRow("photograph") << Flight{} << 0.0;
    QTest::newRow("earlier, classical") << Flight{true, true, false} << -80.0;
    QTest::newRow("head-on, earlier") << Flight{true, false, true, 0.8, -40} << -30.0;
    QTest::newRow("stick, later") << Flight{false, true, true, 0.6, -100} << 40.0;
}

void TestCamera::eachPixelMeetsTheFirstPoint()
{
    QFETCH(Flight, flight);
    QFETCH(double, tc);
    const PreparedRun run = RequireRun(ParametersOf(flight), Language::English);
    const CameraObject o = CameraObjectOf(run.Parameters(), run.Scene(), flight.relativistic);
    const PinholeCamera camera = CameraOf(run);
    const ind::MovingBox box = MovingBoxOf(flight, run.Scene(), tc);
    int hits = 0, misses = 0;
    for (int i = -40; i <= 40; ++i)
        for (int j = -20; j <= 20; ++j) {
            const Vec3 d = camera.Direction(camera.halfWidth * (i + 0.123) / 40, camera.halfHeight * (j + 0.071) / 20);
            const CameraHit hit = TraceBack(o, d, tc);
            QCOMPARE(hit.face != CameraFace::None, LineMeets(box, d));
            if (hit.face == CameraFace::None) {
                ++misses;
                continue;
            }
            ++hits;
            // The event met lies on the moving box's surface, and nothing of
            // the box stands between it and the camera.
            const Vec3 e = d * hit.s;
            const double front = box.front + flight.velocity * -hit.s;
            QVERIFY(e.x - front <= 1e-9 * hit.s && e.x - front >= -box.depth - 1e-9 * hit.s);
            QVERIFY(!ind::Blocked(box, ToInd(e), -hit.s));
        }
    QVERIFY(hits > 0 && misses > 0);
}

void TestCamera::farCubeTurnsByArcsinOrShears_data()
{
    QTest::addColumn<double>("beta");
    QTest::addColumn<bool>("relativistic");
    QTest::newRow("0.5 relativistic") << 0.5 << true;
    QTest::newRow("0.9 relativistic") << 0.9 << true;
    QTest::newRow("0.5 classical") << 0.5 << false;
    QTest::newRow("0.9 classical") << 0.9 << false;
}

void TestCamera::farCubeTurnsByArcsinOrShears()
{
    QFETCH(double, beta);
    QFETCH(bool, relativistic);
    // A cube of 20 far across the flight, its middle seen at right angles at the photograph.
    const double gamma = relativistic ? 1 / std::sqrt(1 - beta * beta) : 1.0, distance = 4010;
    CameraObject o;
    o.velocity = beta;
    o.gamma = gamma;
    o.front = beta * distance + 10 / gamma;
    o.halfHeight = 10;
    o.zLow = distance - 10;
    o.zHigh = distance + 10;
    PinholeCamera camera;   // looking across the flight, +x to the right
    camera.halfWidth = camera.halfHeight = 0.01;
    const CameraPlane plane{&camera, 60000, 600.5, 1.5};
    const QImage row = CastCameraPicture(QRect(0, 0, 1201, 3), plane, o, 0, {});
    // The middle row: the near side's and the back's widths over their rest widths (both 20).
    int nearPixels = 0, backPixels = 0;
    for (int x = 0; x < row.width(); ++x) {
        const QRgb c = row.pixel(x, 1) | 0xFF000000;
        nearPixels += c == FaceColour(CameraFace::Near) || c == GridColour(FaceColour(CameraFace::Near));
        backPixels += c == FaceColour(CameraFace::Back) || c == GridColour(FaceColour(CameraFace::Back));
    }
    QVERIFY(nearPixels > 100 && backPixels > 100);
    const double turned = std::atan2(backPixels, nearPixels) * 180 / M_PI;
    const double expected = (relativistic ? std::asin(beta) : std::atan(beta)) * 180 / M_PI;
    // An edge pixel between the faces and at each end is neither's.
    const double pixelAngle = 3 * 180 / M_PI / std::min(nearPixels, backPixels);
    QVERIFY2(std::fabs(turned - expected) < pixelAngle, qPrintable(QString("%1 vs %2").arg(turned).arg(expected)));
    // Classically the side keeps its full width (a shear, no turn): 20 at
    // distance 4000 is 300 pixels; turned, it would be cos(turn) of that.
    const double sideWidth = 20 / gamma / distance * plane.focal;
    QVERIFY2(std::fabs(nearPixels - sideWidth) <= 3, qPrintable(QString("%1 vs %2").arg(nearPixels).arg(sideWidth)));
}

void TestCamera::turnReadFromThePicture_data()
{
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("theta");   // degrees between the flight and the light's travel
    QTest::addColumn<bool>("relativistic");
    QTest::newRow("right angles 0.9") << 0.9 << 90.0 << true;
    QTest::newRow("ahead 0.9") << 0.9 << 60.0 << true;
    QTest::newRow("behind 0.5") << 0.5 << 120.0 << true;
    QTest::newRow("front in view 0.2") << 0.2 << 45.0 << true;
    QTest::newRow("classical right angles 0.9") << 0.9 << 90.0 << false;
    QTest::newRow("classical ahead 0.5") << 0.5 << 75.0 << false;
    QTest::newRow("classical behind 0.5") << 0.5 << 110.0 << false;
}

void TestCamera::turnReadFromThePicture()
{
    QFETCH(double, beta);
    QFETCH(double, theta);
    QFETCH(bool, relativistic);
    // A far block of 20 whose middle sends light along theta to the camera at the photograph.
    const double gamma = relativistic ? 1 / std::sqrt(1 - beta * beta) : 1.0, distance = 4000;
    const double th = theta * M_PI / 180;
    const ind::Vec3 n{std::cos(th), 0, -std::sin(th)};
    CameraObject o;
    o.velocity = beta;
    o.gamma = gamma;
    o.front = distance * (beta - n.x) + 10 / gamma;
    o.halfHeight = 10;
    o.zLow = -distance * n.z - 10;
    o.zHigh = o.zLow + 20;
    PinholeCamera camera;
    camera.forward = {-n.x, 0, -n.z};
    camera.right = Cross(camera.up, camera.forward);
    const std::optional<double> turn = TurnInPicture(o, camera);
    QVERIFY(turn);
    const ind::Vec3 seen = relativistic ? ind::BoostPhoton(n, beta).direction : ind::GalileanDirection(n, beta);
    const double expected = ind::AngleToFlight(seen) - ind::AngleToFlight(n);
    QVERIFY2(std::fabs(*turn - expected) < 0.5, qPrintable(QString("%1 vs %2").arg(*turn).arg(expected)));
}

void TestCamera::outlinePointMarkedWhereTheFrameShowsIt_data()
{
    QTest::addColumn<Flight>("flight");
    QTest::addColumn<bool>("staysInView");
    QTest::newRow("0.9 c: out of the picture by then") << Flight{} << false;
    QTest::newRow("0.2 c: still in it") << Flight{true, true, true, 0.2} << true;
}

void TestCamera::outlinePointMarkedWhereTheFrameShowsIt()
{
    // A backward run, every frame: the outline the plan view shows is the
    // photograph's, the camera picture the frame's moment. Pointing at the
    // outline marks a pixel only where the frame's picture shows that very
    // point of the object: the picture, asked at the mark, names it again.
    // The front's inner points (its edges lie on the silhouette), which nothing of the block hides here.
    QFETCH(Flight, flight);
    QFETCH(bool, staysInView);
    ParameterSet p = ParametersOf(flight);
    p.Forward = false;
    OffscreenRun r(p, Language::English, QSize(1280, 720));
    ExtraViews views;
    views.camera = true;
    r.Sim.SetViews(views);
    int pointed = 0, marked = 0;
    for (std::int64_t frame = 0; frame <= *r.Sim.Timeline().LastFrame(); ++frame) {
        r.Draw(frame);
        const ShownCamera shown{r.Sim.Run(), r.Sim.Placement()->rects.camera, {}, r.Sim.SimTime()};
        const WorldMap& plan = r.Sim.Placement()->plan;
        for (int k = 4; k < r.Sim.RunParameters().RayCount - 1; k += 3) {
            const RayPoint& q = r.Sim.Run().Points()[1][k];
            const QPoint at(plan.WorldToScreenX(q.Position.X), plan.WorldToScreenY(q.Position.Z));
            const std::optional<CameraPointing> outline = PointOnOutline(r.K, shown, plan, at);
            pointed += bool(outline);
            if (!outline || !outline->pixel)
                continue;
            const std::optional<CameraPointing> seen = PointInCameraPicture(r.K, shown, *outline->pixel);
            QVERIFY2(seen, qPrintable(QStringLiteral("frame %1: nothing at the mark").arg(frame)));
            const double apart = Norm(seen->point.rest - outline->point.rest);
            QVERIFY2(apart < 3, qPrintable(QStringLiteral("frame %1, point %2: %3 apart").arg(frame).arg(k).arg(apart)));
            ++marked;
        }
    }
    QVERIFY(pointed > 0);
    QCOMPARE(marked > 0, staysInView);
}

void TestCamera::cameraInsideSaysSo()
{
    // A head-on block whose front has passed the camera but not its back.
    const Flight f{true, false, true, 0.8, 8};
    const PreparedRun run = RequireRun(ParametersOf(f), Language::English);
    const CameraObject o = CameraObjectOf(run.Parameters(), run.Scene(), true);
    QVERIFY(CameraInside(o, 0));
    QVERIFY(!CameraInside(o, -30));
    QCOMPARE(TraceBack(o, {1, 0, 0}, 0).face, CameraFace::None);
    OffscreenRun frames(run, Language::English, QSize(900, 600));
    const QRect area(300, 0, 600, 600);
    frames.Surface.brushColor = Pack(0, 0, 0);
    frames.Surface.fillRect(0, 0, 900, 600);
    DrawCameraPictures(frames.K, area, run, 0, {});
    const QImage& image = frames.Image();
    const std::optional<CameraLayout> layout = LayOutCameraPictures(frames.K, area, run, {});
    QVERIFY(layout);
    int words = 0;
    const QRect live = layout->pictures[0];
    for (int y = live.top(); y <= live.bottom(); ++y)
        for (int x = live.left(); x <= live.right(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            for (const CameraFace face : {CameraFace::Front, CameraFace::Back, CameraFace::Near, CameraFace::Far,
                                          CameraFace::Top, CameraFace::Bottom})
                QVERIFY(c != FaceColour(face) && c != GridColour(FaceColour(face)));
            words += c == ToQRgb(frames.K.TableColor(ColorYellow));
        }
    QVERIFY(words > 20);
    // Nothing drawn outside the area.
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 300; ++x)
            QCOMPARE(image.pixel(x, y) | 0xFF000000, qRgb(0, 0, 0));
}

void TestCamera::dopplerColoursFollowTheBlackBody()
{
    const DopplerColours& table = DopplerColours::Shared();
    QVERIFY2(table.Available(), qPrintable(table.Problem()));
    // Illuminant A is a black body of 2856 K at x = 0.44757, y = 0.40745:
    // linear sRGB back to XYZ (the standard inverse) gives its chromaticity.
    std::vector<double> cmf;
    {
        QFile file(DopplerColours::StandardFile());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        bool data = false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed() == "BEGIN_DATA" || line.trimmed() == "END_DATA") {
                data = line.trimmed() == "BEGIN_DATA";
                continue;
            }
            if (data)
                for (const QByteArray& w : line.simplified().split(' '))
                    cmf.push_back(w.toDouble());
        }
    }
    QCOMPARE(cmf.size(), std::size_t(3 * 95));
    const auto rgb = DopplerColours::LinearColour(cmf, 360, 5, 2856);
    const double X = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
    const double Y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double Z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
    QVERIFY(std::fabs(X / (X + Y + Z) - 0.44757) < 0.002);
    QVERIFY(std::fabs(Y / (X + Y + Z) - 0.40745) < 0.002);
    // Approaching light is bluer and brighter, receding redder and dimmer.
    const Rgb8 red = table.Colour(0.5), sun = table.Colour(1), blue = table.Colour(2);
    QVERIFY(red.r > red.b && blue.b > blue.r);
    QVERIFY(red.g < sun.g && sun.g < blue.g);
    QVERIFY(DopplerColours::Brightness(0.5) < DopplerColours::Brightness(1));
    QVERIFY(DopplerColours::Brightness(16) <= 1 && DopplerColours::Brightness(1.0 / 16) > 0);
    // Without the functions: no table, and a reason that names the file.
    QTemporaryDir dir;
    const DopplerColours missing(dir.filePath(QStringLiteral("none.cmf")));
    QVERIFY(!missing.Available());
    QVERIFY(missing.Problem().contains(QStringLiteral("none.cmf")));
    QCOMPARE(missing.Colour(1), Rgb8{});
}

void TestCamera::dopplerEntryWithoutLogarithm()
{
    const DopplerColours& table = DopplerColours::Shared();
    if (!table.Available())
        QSKIP("no colour-matching functions on this machine");
    // Across the range, and a few steps either side of each entry's edge,
    // where the formula's rounding turns from one entry to the next.
    std::vector<double> ds{DopplerColours::Lowest, DopplerColours::Highest, 1.0};
    for (int k = 0; k <= 200000; ++k)
        ds.push_back(DopplerColours::Lowest * std::pow(256.0, k / 200000.0));
    for (int k = 1; k < 1024; ++k) {
        double d = DopplerColours::Lowest * std::pow(256.0, (k - 0.5) / 1023);
        for (int step = 0; step < 4; ++step)
            d = std::nextafter(d, 0.0);
        for (int step = 0; step < 8; ++step, d = std::nextafter(d, 32.0))
            ds.push_back(d);
    }
    for (const double d : ds)
        if (d >= DopplerColours::Lowest && d <= DopplerColours::Highest && table.Entry(d) != DopplerColours::EntryOf(d))
            QFAIL(qPrintable(QString("D %1: %2 vs %3").arg(d, 0, 'g', 17).arg(table.Entry(d)).arg(DopplerColours::EntryOf(d))));
}

void TestCamera::rowChunksCoverEachRowOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("chunk");
    QTest::newRow("fewer rows than a chunk") << 5 << 24;
    QTest::newRow("chunks and a short one") << 1081 << 24;
    QTest::newRow("one row a chunk") << 300 << 1;
    QTest::newRow("no rows") << 0 << 24;
}

void TestCamera::rowChunksCoverEachRowOnce()
{
    QFETCH(int, rows);
    QFETCH(int, chunk);
    std::vector<std::atomic<int>> seen(std::size_t(rows) + 1);
    std::atomic<bool> ordered{true};
    ForEachRowChunk(rows, chunk, [&](int first, int last) {
        ordered = ordered && first <= last && first >= 0 && last < rows;
        for (int r = first; r <= last && r >= 0 && r < rows; ++r)
            ++seen[std::size_t(r)];
    });
    QVERIFY(ordered);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(seen[std::size_t(r)].load(), 1);
}

void TestCamera::keptPicturesAreTheCastOnes_data()
{
    QTest::addColumn<bool>("doppler");
    QTest::addColumn<bool>("compare");
    QTest::newRow("faces") << false << false;
    QTest::newRow("Doppler colours, compared") << true << true;
}

void TestCamera::keptPicturesAreTheCastOnes()
{
    QFETCH(bool, doppler);
    QFETCH(bool, compare);
    // Frames drawn with the pictures kept are the frames drawn without; the
    // picture at rest is cast once for a run, again for a run whose object at
    // rest stands elsewhere, and the one kept before still serves its run.
    const PreparedRun run = RequireRun(ParametersOf(Flight{}), Language::English);
    const PreparedRun moved = RequireRun(ParametersOf(Flight{true, true, true, 0.9, -40}), Language::English);
    OffscreenRun kept(run, Language::English, QSize(900, 600)), fresh(run, Language::English, QSize(900, 600));
    const QRect area(300, 0, 600, 600);
    CameraPictureCache cache;
    const auto both = [&](const PreparedRun& r, double t) {
        DrawCameraPictures(kept.K, area, r, t, {compare, doppler}, &cache);
        DrawCameraPictures(fresh.K, area, r, t, {compare, doppler});
        return kept.Image() == fresh.Image();
    };
    for (const double t : {-60.0, -20.0, 0.0})
        QVERIFY(both(run, t));
    QCOMPARE(cache.RestCasts(), 1);
    QVERIFY(both(moved, 0));
    QCOMPARE(cache.RestCasts(), 2);
    QVERIFY(both(run, -10));
    QCOMPARE(cache.RestCasts(), 2);
}

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"
