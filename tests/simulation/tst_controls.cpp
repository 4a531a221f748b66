// The time controls of a shown run, the comparison outline and the fitted
// view: a frame reached by going back, forward or to either end is the very
// frame the run draws at that time.

#include "simrig.h"

#include <QtTest>
#include <cmath>

using namespace lumorra;
using namespace lumorra::test;

namespace {

int CountColour(const QImage& image, const QRect& area, PackedColor c)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += FromQRgb(image.pixel(x, y)) == c;
    return n;
}

// Every frame of a run as the step draws it, one after the other.
QList<QImage> StepThrough(Rig& rig)
{
    QList<QImage> frames;
    while (rig.sim.AnimationRunning() && frames.size() < 1000) {
        rig.Frame();
        frames << rig.canvas.image().copy();
    }
    return frames;
}

ParameterSet Ending(bool forward, int rows)
{
    ParameterSet p = Rig::Set({.RowCount = rows, .Simultaneous = false, .Forward = forward});
    p.PictureCount = 20;
    return p;
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void controlsDrawTheRunsOwnFrames_data();
    void controlsDrawTheRunsOwnFrames();
    void controlsNeedAShownRun();
    void scrubbing();
    void comparisonOnTheFinishedPicture_data();
    void comparisonOnTheFinishedPicture();
    void fittedView();
    void previewKeepsTheScaleWhileHeld_data();
    void previewKeepsTheScaleWhileHeld();
};

void TestControls::controlsDrawTheRunsOwnFrames_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("rows");
    QTest::newRow("forward stick") << true << 1;
    QTest::newRow("backward block") << false << 2;
}

void TestControls::controlsDrawTheRunsOwnFrames()
{
    QFETCH(bool, forward);
    QFETCH(int, rows);
    Rig rig;
    rig.Start(Ending(forward, rows));
    const QList<QImage> frames = StepThrough(rig);
    Simulation& s = rig.sim;
    QVERIFY(!s.AnimationRunning());
    const std::int64_t last = frames.size() - 1;
    QCOMPARE(s.ShownFrame(), last);
    QCOMPARE(s.Timeline().LastFrame(), std::optional<std::int64_t>(last));

    // Back from the finished picture: the frame before it, in single steps,
    // and the run goes on from there.
    s.SetSingleStep(false);
    s.StepBack();
    QCOMPARE(s.ShownFrame(), last - 1);
    QVERIFY(rig.canvas.image() == frames[last - 1]);
    QVERIFY(s.SingleStep());
    QVERIFY(s.AnimationRunning());
    QCOMPARE(rig.K.Program().Status.Left(), s.Dialogue().Text(Entry::SingleStepStatus));

    // The last frame again, pixel for pixel, and the run is over again.
    s.GoToLastFrame();
    QVERIFY(rig.canvas.image() == frames[last]);
    QVERIFY(!s.AnimationRunning());
    QVERIFY(rig.K.Program().Status.Left().isEmpty());
    QCOMPARE(s.SimTime(), s.Timeline().EndTime());

    // Forward past the end stays at the end; back past the start stays at it.
    s.StepForward();
    QCOMPARE(s.ShownFrame(), last);
    s.GoToFirstFrame();
    QVERIFY(rig.canvas.image() == frames[0]);
    s.StepBack();
    QCOMPARE(s.ShownFrame(), 0);
    QVERIFY(rig.canvas.image() == frames[0]);
    for (std::int64_t k = 1; k <= last; ++k) {
        s.StepForward();
        QVERIFY2(rig.canvas.image() == frames[k], qPrintable(QString::number(k)));
    }
    QVERIFY(!s.AnimationRunning());

    // A key in single steps draws the next picture after a step back.
    s.StepBack();
    rig.Frame();
    QVERIFY(rig.canvas.image() == frames[last]);
}

void TestControls::controlsNeedAShownRun()
{
    Rig rig;
    const QImage blank = rig.canvas.image().copy();
    rig.sim.StepForward();
    rig.sim.GoToLastFrame();
    rig.sim.ScrubTo(3);
    QVERIFY(rig.canvas.image() == blank);
    QVERIFY(!rig.sim.SingleStep());

    // A refused Start shows no run: the controls do nothing.
    rig.Start(Ending(true, 1));
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "j", "100", "0", "-15", "13", "20", "0"};
    QVERIFY_THROWS_EXCEPTION(ParameterError, rig.sim.InputParameters());
    const QImage cleared = rig.canvas.image().copy();
    rig.sim.StepForward();
    QVERIFY(rig.canvas.image() == cleared);
}

void TestControls::scrubbing()
{
    Rig rig;
    rig.Start(Ending(true, 2));
    const QList<QImage> frames = StepThrough(rig);
    rig.Start(Ending(true, 2));
    rig.sim.ScrubTo(5);
    QVERIFY(rig.sim.SingleStep());
    QVERIFY(rig.canvas.image() == frames[5]);
    rig.sim.ScrubTo(1000000);
    QVERIFY(rig.canvas.image() == frames.last());
    rig.sim.ScrubTo(-3);
    QVERIFY(rig.canvas.image() == frames.first());

    // A new run after stepping stays in single steps, and its first tick says so.
    rig.Start(Ending(true, 2));
    QVERIFY(rig.sim.SingleStep());
    rig.K.Program().Status.SetLeft(QString());
    rig.sim.AnimationStep();
    QCOMPARE(rig.K.Program().Status.Left(), rig.sim.Dialogue().Text(Entry::SingleStepStatus));
    QVERIFY(rig.K.Program().Status.Left().contains(QStringLiteral("\"e\"")));
    // "e" runs on, and the panel says that instead.
    rig.K.QueueKey('e');
    rig.sim.AnimationStep();
    QVERIFY(!rig.sim.SingleStep());
    QCOMPARE(rig.K.Program().Status.Left(), rig.sim.Dialogue().Text(Entry::ContinuousStatus));
}

void TestControls::comparisonOnTheFinishedPicture_data()
{
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("classical run, German") << false << Language::German << " relativistisch ";
    QTest::newRow("classical run, English") << false << Language::English << " relativistic ";
    QTest::newRow("relativistic run, English") << true << Language::English << " classical ";
}

void TestControls::comparisonOnTheFinishedPicture()
{
    QFETCH(bool, relativistic);
    QFETCH(Language, language);
    QFETCH(QString, name);
    Rig rig;
    rig.K.SetLanguage(language);
    ParameterSet p = Ending(true, 2);
    p.Relativistic = relativistic;
    rig.Start(p);
    Simulation& s = rig.sim;
    const PackedColor cyan = rig.Colour(ColorLightCyan);
    s.GoToLastFrame();
    const QImage plain = rig.canvas.image().copy();
    QCOMPARE(CountColour(plain, plain.rect(), cyan), 0);

    // Switched on with the finished picture shown: drawn at once.
    s.SetCompareOutline(true);
    const QImage compared = rig.canvas.image().copy();
    QVERIFY(CountColour(compared, compared.rect(), cyan) > 100);
    // The other calculation's rear row: its emission points are on the dashed line.
    const int middle = (s.RunParameters().RayCount + 1) / 2;
    const RayPoint& other = s.Run().OtherPoints()[2][middle];
    const RayPoint& own = s.Run().Points()[2][middle];
    QVERIFY(std::fabs(other.Position.X - own.Position.X) > 1);
    const QPoint at(rig.K.WorldToScreenX(other.Position.X), rig.K.WorldToScreenY(other.Position.Z));
    QVERIFY(CountColour(compared, QRect(at - QPoint(4, 4), QSize(9, 9)), cyan) > 0);

    // Its name heads the picture in the same colour, right-aligned on the fourth line.
    const int w = rig.canvas.textWidth(name), h = rig.canvas.textHeight(name);
    const QRect header(rig.K.ScreenWidth() - w, 4 * rig.K.CharHeight() - h, w, h);
    Canvas expected(w, h);
    expected.font = rig.canvas.font;
    expected.brushColor = rig.Colour(ColorBlack);
    expected.font.color = cyan;
    expected.textOut(0, 0, name);
    QVERIFY(compared.copy(header) == expected.image());

    // In black and white it stays apart too: white where the outlines turn black.
    Canvas mono(rig.canvas.width(), rig.canvas.height(), true);
    mono.font = rig.canvas.font;
    rig.K.AttachSurface(&mono);
    s.RedrawShownFrame();
    QVERIFY(CountColour(mono.image(), QRect(at - QPoint(4, 4), QSize(9, 9)), Pack(255, 255, 255)) > 0);
    const QPoint onOutline(rig.K.WorldToScreenX(own.Position.X), rig.K.WorldToScreenY(own.Position.Z));
    QCOMPARE(mono.pixel(onOutline.x(), onOutline.y()), Pack(0, 0, 0));
    rig.K.AttachSurface(&rig.canvas);
    s.RedrawShownFrame();

    // Only the finished picture shows it; off again, the picture is as before.
    s.StepBack();
    QCOMPARE(CountColour(rig.canvas.image(), rig.canvas.image().rect(), cyan), 0);
    s.GoToLastFrame();
    s.SetCompareOutline(false);
    QVERIFY(rig.canvas.image() == plain);
}

void TestControls::fittedView()
{
    Rig rig(960, 540);
    Simulation& s = rig.sim;
    // The default run fits the standard window's x range, but that window is
    // stretched to the area; fitted, x and z have one scale and it is all still shown.
    rig.Start(Ending(true, 1));
    s.GoToLastFrame();
    const QImage standard = rig.canvas.image().copy();
    QVERIFY(std::fabs(rig.K.World().ScaleX() / rig.K.World().ScaleY() - 1) > 0.05);
    s.SetFitView(true);
    QVERIFY(rig.canvas.image() != standard);
    QVERIFY(std::fabs(rig.K.World().ScaleX() / rig.K.World().ScaleY() - 1) < 1e-9);
    QVERIFY(rig.K.World().WorldXLeft() <= WorldLeft && rig.K.World().WorldXRight() >= WorldRight);
    QVERIFY(rig.K.World().WorldYBottom() <= s.Scene().SceneBottom && rig.K.World().WorldYTop() >= s.Scene().SceneTop);

    // A passing block at 0.9 c: its emission points lie far left of x = -200.
    ParameterSet p = Ending(true, 2);
    p.PassBy = true;
    p.Velocity = 0.9;
    p.Relativistic = true;
    const auto inside = [&](const PointTableType& table) {
        for (int r = 1; r <= s.RunParameters().RowCount; ++r)
            for (int k = 1; k <= s.RunParameters().RayCount; ++k) {
                const int x = rig.K.WorldToScreenX(table[r][k].Position.X);
                const int y = rig.K.WorldToScreenY(table[r][k].Position.Z);
                if (x < ViewMargin || x > 960 - ViewMargin || y < ViewMargin || y > 540 - ViewMargin)
                    return false;
            }
        return true;
    };
    s.SetFitView(false);
    rig.Start(p);
    QVERIFY(!inside(s.Run().Points()));
    s.GoToLastFrame();
    const QImage cut = rig.canvas.image().copy();

    // Fitted, everything is inside, the comparison's points too, and the
    // horizontal axis runs across the widened window.
    s.SetFitView(true);
    QVERIFY(inside(s.Run().Points()));
    QVERIFY(inside(s.Run().OtherPoints()));
    QVERIFY(s.ShownWindow().Left < s.Run().Points()[2][1].Position.X);
    QVERIFY(std::fabs(rig.K.World().ScaleX() / rig.K.World().ScaleY() - 1) < 1e-9);
    QVERIFY(rig.canvas.image() != cut);
    const int axisRow = rig.K.WorldToScreenY(0);
    QCOMPARE(rig.Pixel(ViewMargin + 1, axisRow), rig.Colour(ColorDarkGray));

    // A new run keeps the view.
    rig.Start(p);
    QVERIFY(s.FitView());
    QVERIFY(inside(s.Run().Points()));
}

void TestControls::previewKeepsTheScaleWhileHeld_data()
{
    QTest::addColumn<bool>("spaceTime");
    QTest::newRow("plan view") << false;
    QTest::newRow("with the diagram") << true;
}

void TestControls::previewKeepsTheScaleWhileHeld()
{
    // The form's velocity slider, held from 0.9 c down to 0.41 c in the
    // fitted view: the block is drawn at the scale it had, so shapes compare;
    // let go, the view fits the new run.
    QFETCH(bool, spaceTime);
    Rig rig(960, 540);
    Simulation& s = rig.sim;
    s.SetViews({.spaceTime = spaceTime});
    s.SetFitView(true);
    ParameterSet p = Ending(true, 2);
    p.Velocity = 0.9;
    p.Relativistic = true;
    rig.Start(Rig::Set(p));
    s.GoToLastFrame();
    const double scale = rig.K.World().ScaleX();
    const double left = rig.K.World().WorldXLeft();
    for (const double v : {0.8, 0.6, 0.41}) {
        QVERIFY(s.PreviewVelocity(v, true));
        QCOMPARE(rig.K.World().ScaleX(), scale);
        QCOMPARE(rig.K.World().WorldXLeft(), left);
    }
    QCOMPARE(s.RunParameters().Velocity, 0.41);
    const QImage held = rig.canvas.image().copy();

    QVERIFY(s.PreviewVelocity(0.41, false));
    // The held map is let go (with the diagram the last map drawn is the
    // diagram's, whose scale barely changes; its left edge does).
    QVERIFY(std::fabs(rig.K.World().ScaleX() / scale - 1) > 0.05
            || std::fabs(rig.K.World().WorldXLeft() - left) > 0.05 * std::fabs(left));
    QVERIFY(rig.canvas.image() != held);
    // The same picture as the run at 0.41 c started afresh in the fitted view.
    const QImage fitted = rig.canvas.image().copy();
    p.Velocity = 0.41;
    rig.Start(Rig::Set(p));
    s.GoToLastFrame();
    QVERIFY(rig.canvas.image() == fitted);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
