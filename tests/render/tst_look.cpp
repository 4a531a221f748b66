// Black and white for printing and the projector's look, as the renderer
// draws them: measured on the finished picture, where the run's own table of
// rays says what should stand.

#include "export/usageerror.h"
#include "kernel/kernel.h"
#include "model/scene.h"
#include "picture/legend.h"
#include "picture/look.h"
#include "picture/projectorletters.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "runrender.h"

#include <QDir>
#include <QSet>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace lumorra;

namespace {

// A head-on flight drawn forward, not simultaneous: its finished picture has
// every ray, the outline through their emission points, and the axes.
const QStringList HeadOn{"--object", "s", "--flight", "f", "--relativistic", "n", "--simultaneous", "n",
                         "--forward", "y", "--pictures", "20", "--lang", "en"};

struct Finished {
    std::unique_ptr<OffscreenRun> run;
    QImage image;   // RGB32
};

// The run's finished picture at size in look, with the world map it was drawn in.
Finished FinishedPicture(QSize size, const PictureLook& look)
{
    const RenderOptions o = ParseRenderArguments(HeadOn);
    Finished f;
    f.run = std::make_unique<OffscreenRun>(RenderParameters(o), o.language, size, look);
    f.run->Draw(*f.run->Sim.Timeline().LastFrame());
    f.image = f.run->Image().convertToFormat(QImage::Format_RGB32);
    return f;
}

QPoint Screen(const Kernel& k, double x, double z) { return QPoint(k.WorldToScreenX(x), k.WorldToScreenY(z)); }

bool Black(const QImage& i, QPoint p) { return i.pixel(p) == qRgb(0, 0, 0); }

// Pixels of colour along the column x, in the longest unbroken run that
// touches row y or its neighbours.
int RunAt(const QImage& i, int x, int y, QRgb colour)
{
    for (int start : {y, y - 1, y + 1}) {
        if (i.pixel(x, start) != colour)
            continue;
        int top = start, bottom = start;
        while (top > 0 && i.pixel(x, top - 1) == colour)
            --top;
        while (bottom + 1 < i.height() && i.pixel(x, bottom + 1) == colour)
            ++bottom;
        return bottom - top + 1;
    }
    return 0;
}

// The ray of point 1 (the upper end) measured across its middle stretch,
// where nothing else is drawn: the narrowest and the mean of its columns'
// runs, each turned into the width across the line.
struct RayWidth {
    double least = 1e9, mean = 0;
};
RayWidth MeasureRay(const Finished& f)
{
    const Kernel& k = f.run->K;
    const RayPoint& q = f.run->Sim.Scene().PointTable[1][1];
    const QPoint a = Screen(k, q.Position.X, q.Position.Z), b = Screen(k, 0, 0);
    const double slope = double(b.y() - a.y()) / (b.x() - a.x());
    const double across = std::cos(std::atan(slope));
    const QRgb colour = ToQRgb(k.TableColor(ColorYellow));
    RayWidth w;
    int n = 0;
    for (int x = a.x() + (b.x() - a.x()) / 5; x < a.x() + (b.x() - a.x()) * 3 / 5; ++x) {
        const int y = int(std::lround(a.y() + slope * (x - a.x())));
        const double width = RunAt(f.image, x, y, colour) * across;
        w.least = std::min(w.least, width);
        w.mean += width;
        ++n;
    }
    w.mean /= std::max(n, 1);
    return w;
}

// Grey pixels at least as bright as level in the labels under the x axis
// left of every emission point, where only the axis writes.
int BrightLabelPixels(const Finished& f, int level)
{
    const Kernel& k = f.run->K;
    const int row = k.WorldToScreenY(0);
    int bright = 0;
    for (int y = row + 2; y < std::min(f.image.height(), row + 2 + 6 * k.CharHeight() * f.image.height() / 1080); ++y)
        for (int x = k.WorldToScreenX(-170); x < k.WorldToScreenX(-130); ++x) {
            const QRgb c = f.image.pixel(x, y);
            if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= level)
                ++bright;
        }
    return bright;
}

// The one frame file a run with --only-last wrote, as RGB32.
QImage LastFrame(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("frame-*.png")}, QDir::Files, QDir::Name);
    if (files.size() != 1)
        return {};
    return QImage(QDir(folder).filePath(files.first())).convertToFormat(QImage::Format_RGB32);
}

// The ink along the line from a to b, stepped along its major axis (a pixel
// beside the line counts, as a thin line steps sideways): the longest run of
// ink and the number of gaps between runs.
struct Stroke {
    int longest = 0, gaps = 0;
};

Stroke StrokeAlong(const QImage& i, QPoint a, QPoint b)
{
    const QPoint d = b - a;
    const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
    const bool xMajor = std::abs(d.x()) >= std::abs(d.y());
    Stroke s;
    int run = 0;
    bool before = false;
    for (int n = 0; n <= steps; ++n) {
        const QPoint p(a.x() + int(std::lround(double(d.x()) * n / std::max(steps, 1))),
                       a.y() + int(std::lround(double(d.y()) * n / std::max(steps, 1))));
        const QPoint side = xMajor ? QPoint(0, 1) : QPoint(1, 0);
        const bool ink = Black(i, p) || Black(i, p + side) || Black(i, p - side);
        run = ink ? run + 1 : 0;
        s.longest = std::max(s.longest, run);
        s.gaps += before && !ink;
        before = ink;
    }
    return s;
}

// Dotted (3 on, 3 off) and dashed (18 on, 6 off) told apart.
bool Dotted(Stroke s) { return s.gaps >= 3 && s.longest <= 6; }
bool Dashed(Stroke s) { return s.gaps >= 1 && s.longest >= 12; }

QString Describe(Stroke s) { return QStringLiteral("longest %1, gaps %2").arg(s.longest).arg(s.gaps); }

} // namespace

class TestLook : public QObject {
    Q_OBJECT
private slots:
    void options();
    void blackWhiteReadsOnPaper();
    void blackWhiteFromTheCommandLine();
    void blackWhiteRaysAsTheLegendSays();
    void projectorGrowsWithTheHeight();
    void projectorBetweenTheTestedSizes_data();
    void projectorBetweenTheTestedSizes();
    void projectorFromTheCommandLine();
    void styleFrames_data();
    void styleFrames();
    void styleFromTheCommandLine();
};

void TestLook::options()
{
    RenderOptions o = ParseRenderArguments({"--bw"});
    QCOMPARE(o.look, (PictureLook{true, false}));
    o = ParseRenderArguments({"--projector", "--legend"});
    QCOMPARE(o.look, (PictureLook{false, true}));
    QVERIFY(o.views.legend);
    QCOMPARE(ParseRenderArguments({}).look, PictureLook());
    // Switches take no value.
    QVERIFY_THROWS_EXCEPTION(UsageError, ParseRenderArguments({"--bw=yes"}));
    // The screen's sizes up to 500 rows, in proportion above.
    QCOMPARE(ProjectorScale(480), 1.0);
    QCOMPARE(ProjectorScale(500), 1.0);
    QCOMPARE(ProjectorScale(1000), 2.0);
    QCOMPARE(ProjectorScale(2160), 4.32);
    QCOMPARE(ScaledPixels(3, 1.0), 3);
    QCOMPARE(ScaledPixels(3, 1.5), 5);
}

void TestLook::blackWhiteReadsOnPaper()
{
    const Finished f = FinishedPicture(QSize(400, 300), {true, false});
    const Kernel& k = f.run->K;
    const QImage& i = f.image;
    QVERIFY(f.run->Surface.isMonochrome());

    // White paper: the corners, and most of the picture.
    for (QPoint corner : {QPoint(0, i.height() - 1), QPoint(i.width() - 1, i.height() - 1)})
        QCOMPARE(i.pixel(corner), qRgb(255, 255, 255));
    int white = 0;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            white += i.pixel(x, y) == qRgb(255, 255, 255);
    QVERIFY2(white > i.width() * i.height() * 3 / 4, qPrintable(QString::number(white)));

    // The outline: solid ink all round every emission point it passes
    // through (its very end is left out, as every line's last point).
    const SceneGeometry& scene = f.run->Sim.Scene();
    const int rays = f.run->Sim.RunParameters().RayCount;
    for (int r = 1; r < rays; ++r) {
        const RayPoint& q = scene.PointTable[1][r];
        const QPoint at = Screen(k, q.Position.X, q.Position.Z);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                QVERIFY2(Black(i, at + QPoint(dx, dy)), qPrintable(QStringLiteral("point %1").arg(r)));
    }

    // The rays are dotted: along the outer ones, ink and paper take turns,
    // so no stretch of them looks like the outline.
    for (int r : {1, rays}) {
        const RayPoint& q = scene.PointTable[1][r];
        const QPoint a = Screen(k, q.Position.X, q.Position.Z), b = Screen(k, 0, 0);
        int ink = 0, paper = 0;
        for (int s = 30; s <= 70; ++s) {
            const QPoint p = a + (b - a) * s / 100;
            (Black(i, p) ? ink : paper) += 1;
        }
        QVERIFY2(ink > 5 && paper > 5, qPrintable(QStringLiteral("ray %1: %2 ink, %3 paper").arg(r).arg(ink).arg(paper)));
    }

    // The axes in ink: the x axis left of the object, where nothing else is.
    const int row = k.WorldToScreenY(0);
    for (int x = k.WorldToScreenX(-195); x < k.WorldToScreenX(-130); ++x)
        QVERIFY(Black(i, QPoint(x, row)));
    // The camera's rim.
    const QPoint camera = Screen(k, 0, 0);
    QVERIFY(Black(i, camera + QPoint(20, -40)) && Black(i, camera + QPoint(40, 0)));
    // The header's texts.
    int headerInk = 0;
    for (int y = 0; y < 4 * k.CharHeight(); ++y)
        for (int x = 0; x < i.width(); ++x)
            headerInk += Black(i, QPoint(x, y));
    QVERIFY(headerInk > 100);
}

void TestLook::blackWhiteFromTheCommandLine()
{
    // --bw reaches the frames: the same picture as the run model's.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r =
        RunInProcess(HeadOn + QStringList{"--size", "400x300", "--bw", "--only-last", "--out", dir.path()});
    QCOMPARE(r.status, 0);
    const QImage written = LastFrame(dir.path());
    QCOMPARE(written, FinishedPicture(QSize(400, 300), {true, false}).image);

    // Colour stays as it was without the switch.
    const Finished colour = FinishedPicture(QSize(400, 300), {});
    QCOMPARE(colour.image.pixel(0, colour.image.height() - 1), qRgb(0, 0, 0));
    QVERIFY(!colour.run->Surface.isMonochrome());
}

void TestLook::blackWhiteRaysAsTheLegendSays()
{
    // The front at +30 at the photograph: the upper end emits before the
    // camera plane, points near the middle from beyond it.
    const RenderOptions o = ParseRenderArguments(HeadOn + QStringList{"--position", "30"});
    OffscreenRun run(RenderParameters(o), o.language, QSize(1280, 960), {true, false});
    run.Draw(*run.Sim.Timeline().LastFrame());
    const QImage frame = run.Image().convertToFormat(QImage::Format_RGB32);
    const Kernel& k = run.K;
    const RayPoint& nearPoint = run.Sim.Scene().PointTable[1][1];
    const RayPoint& farPoint = run.Sim.Scene().PointTable[1][6];
    QVERIFY(nearPoint.Position.X < 0 && farPoint.Position.X > 0 && farPoint.Position.Z > 0);
    // The middle of each ray, away from the outline and the camera.
    const auto middle = [&](const RayPoint& q) {
        const QPoint a = Screen(k, q.Position.X, q.Position.Z), b = Screen(k, 0, 0);
        return StrokeAlong(frame, a + (b - a) / 5, a + (b - a) * 3 / 5);
    };
    const Stroke nearRay = middle(nearPoint), farRay = middle(farPoint);
    QVERIFY2(Dotted(nearRay), qPrintable(Describe(nearRay)));
    QVERIFY2(Dashed(farRay), qPrintable(Describe(farRay)));

    // The legend's samples, drawn on cleared paper in the same look.
    OffscreenRun paper(RenderParameters(o), o.language, QSize(640, 480), {true, false});
    Kernel& key = paper.K;
    key.ClearGraphics();
    const std::vector<LegendEntry> entries = LegendEntries(Language::English, true, false, false, {true, false});
    const LegendLayout layout = LayOutLegend(key, entries, QRect(4, 4, 600, 400));
    DrawLegend(key, entries, layout);
    const QImage legend = paper.Image().convertToFormat(QImage::Format_RGB32);
    const auto sample = [&](const QString& name) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const LegendEntry& e) { return e.name == name; });
        const int i = int(it - entries.begin());
        const int x0 = layout.box.left() + key.CharWidth() / 2;
        const int y = layout.box.top() + 2 + layout.rowHeight / 2 + i * layout.rowHeight;
        return it == entries.end() ? Stroke{} : StrokeAlong(legend, QPoint(x0, y), QPoint(x0 + 4 * key.CharWidth() - 1, y));
    };
    QCOMPARE(layout.shown, int(entries.size()));
    const Stroke nearSample = sample(QStringLiteral("light rays"));
    const Stroke farSample = sample(QStringLiteral("rays from beyond the camera"));
    QVERIFY2(Dotted(nearSample), qPrintable(Describe(nearSample)));
    QVERIFY2(Dashed(farSample), qPrintable(Describe(farSample)));
}

void TestLook::projectorGrowsWithTheHeight()
{
    const Finished screen = FinishedPicture(QSize(1920, 1080), {});
    const Finished hd = FinishedPicture(QSize(1920, 1080), {false, true});
    const Finished uhd = FinishedPicture(QSize(3840, 2160), {false, true});

    const RayWidth thin = MeasureRay(screen), atHd = MeasureRay(hd), atUhd = MeasureRay(uhd);
    QVERIFY2(thin.mean < 1.5, qPrintable(QString::number(thin.mean)));
    QVERIFY2(atHd.least >= 1.6 && atHd.mean >= 2.0, qPrintable(QStringLiteral("%1 %2").arg(atHd.least).arg(atHd.mean)));
    const double growth = atUhd.mean / atHd.mean;
    QVERIFY2(growth > 1.7 && growth < 2.3, qPrintable(QString::number(growth)));

    // The axis labels: dark grey on the screen, light grey for a projector.
    QCOMPARE(BrightLabelPixels(screen, 192), 0);
    QVERIFY(BrightLabelPixels(screen, 100) > 20);
    const int atHdBright = BrightLabelPixels(hd, 192), atUhdBright = BrightLabelPixels(uhd, 192);
    QVERIFY2(atHdBright > 20, qPrintable(QString::number(atHdBright)));
    // Letters twice as tall cover about four times the pixels.
    QVERIFY2(atUhdBright > 2 * atHdBright, qPrintable(QStringLiteral("%1 %2").arg(atHdBright).arg(atUhdBright)));

    // The window's font is back after the frame.
    QCOMPARE(uhd.run->Surface.font.size, 10);
}

void TestLook::projectorBetweenTheTestedSizes_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("1200 rows") << 1200;
    QTest::newRow("1440 rows") << 1440;
    QTest::newRow("1600 rows") << 1600;
}

void TestLook::projectorBetweenTheTestedSizes()
{
    // Lines and letters grow with every row, not in whole steps of 1080.
    QFETCH(int, rows);
    const double scale = rows / 1080.0;   // against 1080 rows
    QCOMPARE(ProjectorScale(rows), rows / double(ProjectorUnitRows));
    const QSize size(rows * 16 / 9, rows);
    const Finished hd = FinishedPicture(QSize(1920, 1080), {false, true});
    const Finished grown = FinishedPicture(size, {false, true});

    // A ray 1 pixel grown by the projector's scale, to the whole pixel and at
    // least 2 wide (so at 1080 and 1200 rows 2, at 1440 rows 3): the rays
    // of this run lie far enough apart to keep that width.
    const auto width = [](int areaRows) { return std::max(2, ScaledPixels(1, ProjectorScale(areaRows))); };
    const double rays = MeasureRay(grown).mean / MeasureRay(hd).mean;
    QVERIFY2(std::fabs(rays - double(width(rows)) / width(1080)) < 0.15,
             qPrintable(QStringLiteral("%1 at %2 rows").arg(rays).arg(rows)));
    // The axis labels' letters grow by whole points with every size, and
    // their ink with the square of the points.
    const CanvasFont& font = hd.run->Surface.font;
    const double points = double(ProjectorLetterSize(font, 1, ProjectorScale(rows), rows))
                          / ProjectorLetterSize(font, 1, ProjectorScale(1080), 1080);
    QVERIFY2(points > 1 && points < 1.2 * scale, qPrintable(QStringLiteral("%1 at %2 rows").arg(points).arg(rows)));
    const double letters = double(BrightLabelPixels(grown, 192)) / BrightLabelPixels(hd, 192);
    QVERIFY2(letters > 0.85 * points * points && letters < 1.2 * points * points,
             qPrintable(QStringLiteral("%1 at %2 rows").arg(letters).arg(rows)));
}

void TestLook::projectorFromTheCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r =
        RunInProcess(HeadOn + QStringList{"--size", "400x300", "--projector", "--only-last", "--out", dir.path()});
    QCOMPARE(r.status, 0);
    const QImage written = LastFrame(dir.path());
    QCOMPARE(written, FinishedPicture(QSize(400, 300), {false, true}).image);
    QVERIFY(written != FinishedPicture(QSize(400, 300), {}).image);
}

void TestLook::styleFrames_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("modern") << int(PictureStyle::Modern);
    QTest::newRow("light") << int(PictureStyle::Light);
}

void TestLook::styleFrames()
{
    // Today's styles on the finished picture: the page where nothing is
    // drawn (white for light), smooth edges (many blends of ink and page
    // where the classic picture has a handful of colours), and none of the
    // classic screen's saturated yellow, red or cyan.
    QFETCH(int, style);
    PictureLook look;
    look.style = PictureStyle(style);
    const Finished f = FinishedPicture(QSize(640, 480), look);
    const Finished classic = FinishedPicture(QSize(640, 480), {});
    const QImage& i = f.image;
    const QRgb page = ToQRgb(f.run->K.TableColor(ColorBlack));
    if (look.style == PictureStyle::Light)
        QCOMPARE(page, qRgb(255, 255, 255));
    for (QPoint corner : {QPoint(0, i.height() - 1), QPoint(i.width() - 1, i.height() - 1), QPoint(i.width() / 2, i.height() - 1)})
        QCOMPARE(i.pixel(corner), page);

    const auto colours = [](const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    const QSet<QRgb> smooth = colours(i);
    QVERIFY2(smooth.size() > 4 * colours(classic.image).size(),
             qPrintable(QStringLiteral("%1 against %2").arg(smooth.size()).arg(colours(classic.image).size())));
    for (const QRgb loud : {qRgb(252, 252, 72), qRgb(252, 40, 40), qRgb(0, 252, 252)})
        for (const QRgb c : smooth)
            QVERIFY2(std::max({std::abs(qRed(c) - qRed(loud)), std::abs(qGreen(c) - qGreen(loud)),
                               std::abs(qBlue(c) - qBlue(loud))}) > 24,
                     qPrintable(QString::number(c, 16)));

    // The rays and the outline in their own ink, where the emission points are.
    const Kernel& k = f.run->K;
    const SceneGeometry& scene = f.run->Sim.Scene();
    const RayPoint& q = scene.PointTable[1][f.run->Sim.RunParameters().RayCount / 2];
    const QRgb outline = ToQRgb(k.TableColor(ColorLightRed)), ray = ToQRgb(k.TableColor(ColorYellow));
    QCOMPARE(i.pixel(Screen(k, q.Position.X, q.Position.Z)), outline);
    QVERIFY(smooth.contains(ray));
}

void TestLook::styleFromTheCommandLine()
{
    // --style reaches the frames: the same picture as the run model's; black
    // and white stands over it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r =
        RunInProcess(HeadOn + QStringList{"--size", "400x300", "--style", "light", "--only-last", "--out", dir.path()});
    QCOMPARE(r.status, 0);
    PictureLook light;
    light.style = PictureStyle::Light;
    QCOMPARE(LastFrame(dir.path()), FinishedPicture(QSize(400, 300), light).image);
    QCOMPARE(ParseRenderArguments({"--style", "modern"}).look.style, PictureStyle::Modern);
    QCOMPARE(ParseRenderArguments({}).look.style, PictureStyle::Classic);

    PictureLook printed{true, false};
    const QImage ink = FinishedPicture(QSize(400, 300), printed).image;
    printed.style = PictureStyle::Modern;
    QCOMPARE(FinishedPicture(QSize(400, 300), printed).image, ink);
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
