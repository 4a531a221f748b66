// "Ansicht anpassen" / --fit: the fitted view shows the whole run, the camera
// and every emission point at one scale for x and z, so that a square stays
// square on any shape of drawing area, with the space-time diagram too; its
// horizontal axis has a round step (1, 2, 2.5 or 5 times a power of ten) that
// gives about as many ticks as the standard view's 25 over 240 units. Checked
// on the map the kernel draws with after the frame.
#include "dialogue/answeroptions.h"
#include "simulation/offscreenrun.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace lumorra;

namespace {

// The mantissa of a step: 1 <= m < 10.
double Mantissa(double step)
{
    return step / std::pow(10.0, std::floor(std::log10(step)));
}

ParameterSet Parameters(const QStringList& options)
{
    DialogueAnswers a;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        ApplyAnswerOption(options[i].mid(2), options[i + 1], a);
    return ParametersFromOptions(a, Language::English);
}

const QStringList PassingBlock{"--object", "q", "--simultaneous", "n", "--flight", "v", "--relativistic", "j",
                               "--velocity", "0.9", "--position", "55", "--rays", "21"};
const QStringList FastStick{"--simultaneous", "n", "--flight", "v", "--relativistic", "j", "--velocity", "0.99",
                            "--position", "80", "--rays", "21"};
const QStringList LongBlock{"--object", "q", "--simultaneous", "n", "--length", "400", "--velocity", "0.95"};
const QStringList FarBackward{"--simultaneous", "n", "--forward", "n", "--position", "-900"};
const QStringList FarAhead{"--simultaneous", "n", "--velocity", "0.7", "--position", "300"};
const QStringList DefaultRun{"--simultaneous", "n"};

// Whether the world point (x, z) maps inside the kernel's viewport.
bool Inside(const Kernel& k, double x, double z)
{
    const int sx = k.WorldToScreenX(x), sy = k.WorldToScreenY(z);
    return sx >= k.World().ViewLeft() && sx <= k.World().ViewRight() && sy >= k.World().ViewTop() && sy <= k.World().ViewBottom();
}

} // namespace

class TestFittedView : public QObject {
    Q_OBJECT
private slots:
    void oneScale_data();
    void oneScale();
    void roundStep_data();
    void roundStep();
    void squareStaysSquare_data();
    void squareStaysSquare();
    void oneScaleWindowRule();
    void switchingGoesOnFromTheTimeShown();
};

void TestFittedView::oneScale_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("spaceTime");
    const struct {
        const char* name;
        const QStringList& options;
    } runs[] = {{"passing block", PassingBlock}, {"stick at 0.99 c", FastStick}, {"long block", LongBlock},
                {"backward far away", FarBackward}, {"far ahead", FarAhead}, {"default", DefaultRun}};
    const struct {
        const char* name;
        QSize size;
    } areas[] = {{"1280x720", {1280, 720}}, {"tall 400x900", {400, 900}}, {"wide 1920x400", {1920, 400}}};
    for (const auto& run : runs)
        for (const auto& area : areas)
            for (bool spaceTime : {false, true})
                QTest::addRow("%s, %s%s", run.name, area.name, spaceTime ? ", space-time" : "")
                    << run.options << area.size << spaceTime;
}

void TestFittedView::oneScale()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, area);
    QFETCH(bool, spaceTime);
    OffscreenRun run(Parameters(options), Language::English, area);
    ExtraViews views;
    views.spaceTime = spaceTime;
    run.Sim.SetViews(views);
    run.Sim.SetFitView(true);
    run.Sim.SetCompareOutline(true);
    const std::int64_t last = *run.FrameCount() - 1;
    run.Draw(last);
    // After a frame the kernel holds the plan view's map, the diagram's split included.
    const Kernel& k = run.K;
    QVERIFY2(std::fabs(k.World().ScaleY() / k.World().ScaleX() - 1) < 1e-9,
             qPrintable(QStringLiteral("x %1, z %2 pixels per unit").arg(k.World().ScaleX()).arg(k.World().ScaleY())));
    if (spaceTime)
        QVERIFY(k.World().ViewBottom() < area.height() / 2);

    const ParameterSet& p = run.Sim.RunParameters();
    QVERIFY(Inside(k, 0, 0));
    for (const PointTableType* table : {&run.Sim.Run().Points(), &run.Sim.Run().OtherPoints()})
        for (int r = 1; r <= p.RowCount; ++r)
            for (int i = 1; i <= p.RayCount; ++i)
                QVERIFY2(Inside(k, (*table)[r][i].Position.X, (*table)[r][i].Position.Z),
                         qPrintable(QStringLiteral("row %1 point %2").arg(r).arg(i)));
    // The object at its first and last frame, front and rear row, both ends.
    const SceneGeometry& s = run.Sim.Scene();
    for (std::int64_t frame : {std::int64_t(0), last}) {
        const double front = (run.Sim.Timeline().FrameTime(frame) + s.PhotoTime) * p.Velocity;
        for (double x : {front, front - (p.RowCount - 1) * s.RowSpacing})
            for (double z : {s.CentreZ - p.ObjectLength / 2, s.CentreZ + p.ObjectLength / 2})
                QVERIFY2(Inside(k, x, z), qPrintable(QStringLiteral("frame %1 at x %2").arg(frame).arg(x)));
    }
    // The axis of the finished picture runs across the whole plan view.
    const int axisRow = k.WorldToScreenY(0);
    QCOMPARE(run.Surface.pixel(k.World().ViewLeft() + 1, axisRow), k.TableColor(ColorDarkGray));
    QCOMPARE(run.Surface.pixel(k.World().ViewRight() - 2, axisRow), k.TableColor(ColorDarkGray));
}

void TestFittedView::roundStep_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("area");
    QTest::newRow("passing block") << PassingBlock << QSize(640, 480);
    QTest::newRow("stick at 0.99 c, tall") << FastStick << QSize(480, 800);
    QTest::newRow("long block") << LongBlock << QSize(640, 480);
    QTest::newRow("backward far away") << FarBackward << QSize(640, 480);
    QTest::newRow("far ahead, wide") << FarAhead << QSize(1600, 300);
}

void TestFittedView::roundStep()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, area);
    OffscreenRun run(Parameters(options), Language::English, area);
    const std::int64_t last = *run.FrameCount() - 1;
    run.Draw(last);
    const QImage standard = run.Image().copy();
    const double standardWidth = run.K.World().WorldXRight() - run.K.World().WorldXLeft();
    run.Sim.SetFitView(true);
    const double width = run.K.World().WorldXRight() - run.K.World().WorldXLeft();
    // A run the standard view cuts off: the window had to grow.
    QVERIFY2(width > standardWidth, qPrintable(QString::number(width)));

    const double step = AxisStep(width);
    const double m = Mantissa(step);
    constexpr double Round[] = {1.0, 2.0, 2.5, 5.0};
    QVERIFY2(std::any_of(std::begin(Round), std::end(Round), [&](double r) { return std::fabs(m - r) < 1e-9; }),
             qPrintable(QString::number(step, 'g', 17)));
    // The nearest round step at or above a ninth-and-a-bit of the span: between
    // 4.8 and 9.6 ticks, as the standard view has 9.6.
    const double ticks = width / step;
    QVERIFY2(ticks > 4.8 && ticks <= 9.6 + 1e-9, qPrintable(QString::number(ticks)));

    // The ticks drawn are that step apart: most of the grid's columns carry a
    // tick below the axis, and few of the columns halfway between them (a
    // dashed rest outline may cross there; a ray may hide a tick).
    const Kernel& k = run.K;
    const int tickRow = k.WorldToScreenY(0) + 3;   // ticks are 5 or 10 pixels long
    const PackedColor grey = k.TableColor(ColorDarkGray);
    int onGrid = 0, between = 0, columns = 0;
    for (double n = std::ceil(k.World().WorldXLeft() / step) + 1; (n + 1) * step < k.World().WorldXRight(); ++n) {
        ++columns;
        onGrid += run.Surface.pixel(k.WorldToScreenX(n * step), tickRow) == grey;
        between += run.Surface.pixel(k.WorldToScreenX((n + 0.5) * step), tickRow) == grey;
    }
    QVERIFY(columns >= 3);
    QVERIFY2(onGrid * 4 >= columns * 3 && between * 4 < columns,
             qPrintable(QStringLiteral("%1 and %2 of %3").arg(onGrid).arg(between).arg(columns)));
    QVERIFY(run.Image() != standard);
}

void TestFittedView::squareStaysSquare_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QString>("flight");
    QTest::newRow("1280x720 head-on") << QSize(1280, 720) << "f";
    QTest::newRow("1280x720 passing") << QSize(1280, 720) << "v";
    QTest::newRow("tall 500x900") << QSize(500, 900) << "f";
    QTest::newRow("wide 1900x300") << QSize(1900, 300) << "v";
    QTest::newRow("small 320x240") << QSize(320, 240) << "f";
}

void TestFittedView::squareStaysSquare()
{
    QFETCH(QSize, area);
    QFETCH(QString, flight);
    // A block as long as it is deep: its rest outline is a square.
    OffscreenRun run(Parameters({"--object", "q", "--simultaneous", "n", "--length", QString::number(BlockDepth),
                                 "--flight", flight, "--velocity", "0.5", "--position", "-60"}),
                     Language::English, area);
    run.Sim.SetFitView(true);
    // The first frame: the rest outline is the only dark grey on it (the
    // axes come with the finished picture).
    run.Draw(0);
    const QImage& image = run.Image();
    const PackedColor grey = run.K.TableColor(ColorDarkGray);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (run.Surface.pixel(x, y) == grey) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY2(right - left > 3, "no rest outline drawn");
    QVERIFY2(std::abs((right - left) - (bottom - top)) <= 1,
             qPrintable(QStringLiteral("%1 x %2 pixels").arg(right - left).arg(bottom - top)));
    // The standard view stretches it, for comparison: the case the fit is for.
    run.Sim.SetFitView(false);
    QVERIFY(std::fabs(run.K.World().ScaleX() / run.K.World().ScaleY() - 1) > 0.05);
}

void TestFittedView::oneScaleWindowRule()
{
    WorldWindow w;
    w.Left = -300;
    w.Right = 100;
    w.Bottom = -20;
    w.Top = 60;
    // A stretched window is shown as it is.
    const WorldWindow same = OneScaleWindow(w, 800, 800);
    QCOMPARE(same.Bottom, w.Bottom);
    QCOMPARE(same.Top, w.Top);

    w.OneScale = true;
    // Wide content on a square area: x keeps its ends, z grows about its middle (20).
    const WorldWindow tall = OneScaleWindow(w, 800, 800);
    QCOMPARE(tall.Left, w.Left);
    QCOMPARE(tall.Right, w.Right);
    QCOMPARE((tall.Top + tall.Bottom) / 2, 20.0);
    QCOMPARE(tall.Top - tall.Bottom, 400.0);
    // On a very wide area x grows instead, about its middle (-100).
    const WorldWindow wide = OneScaleWindow(w, 2000, 100);
    QCOMPARE(wide.Bottom, w.Bottom);
    QCOMPARE(wide.Top, w.Top);
    QCOMPARE((wide.Left + wide.Right) / 2, -100.0);
    QCOMPARE(wide.Right - wide.Left, 1600.0);
    QCOMPARE(wide.XStep, 200.0);
    // No area to keep a shape for: the window as it is.
    QCOMPARE(OneScaleWindow(w, 0, 300).Top, w.Top);
}

QTEST_MAIN(TestFittedView)

void TestFittedView::switchingGoesOnFromTheTimeShown()
{
    // At -100 the fitted run starts well before the standard one: the light
    // leaves before the rear enters the standard window.
    OffscreenRun run(Parameters({"--simultaneous", "n", "--position", "-100"}), Language::English, QSize(640, 480));
    Simulation& s = run.Sim;
    const RunTimeline standard = s.Timeline();
    // Before any frame is drawn the run stands at the first frame of the view.
    s.SetFitView(true);
    const RunTimeline fitted = s.Timeline();
    QVERIFY(fitted.StartTime() < standard.StartTime());
    QCOMPARE(s.SimTime(), fitted.StartTime());
    // A frame shown goes on at the other view's first frame at or past its
    // time; -1 where the frame shown is another one.
    const auto switchTo = [&](bool fit, const RunTimeline& from, std::int64_t k) {
        s.SetFitView(!fit);
        s.ShowFrame(k);
        const double shown = from.FrameTime(k);
        s.SetFitView(fit);
        const std::int64_t now = s.ShownFrame();
        const bool atOrPast = s.Timeline().FrameTime(now) >= shown;
        const bool first = now == 0 || s.Timeline().FrameTime(now - 1) < shown;
        return atOrPast && first ? now : std::int64_t(-1);
    };
    QVERIFY(switchTo(true, standard, 10) > 10);
    QCOMPARE(switchTo(false, fitted, 2), std::int64_t(0));
    QVERIFY(switchTo(false, fitted, 90) > 0);
    // The finished picture stays the finished picture.
    QCOMPARE(switchTo(true, standard, *standard.LastFrame()), *fitted.LastFrame());
    QVERIFY(!s.AnimationRunning());
}

#include "tst_fittedview.moc"
