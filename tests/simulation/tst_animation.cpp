// The animation step: pace keys, single steps, the header, the object and the
// camera, and where each mode ends.

#include "simrig.h"

#include <QtTest>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

using namespace lumorra;
using namespace lumorra::test;

namespace {

constexpr int IntMax = std::numeric_limits<std::int32_t>::max();

int CountColour(const Rig& rig, const QRect& r, PackedColor c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += rig.Pixel(x, y) == c;
    return n;
}

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

private slots:
    void paceKeys_data();
    void paceKeys();
    void stepModeKeys();
    void pauseIsTheTimeBetweenPictures();
    void idleStepOnlyPromptsForLanguage();
    void timeLineTurnsYellow();
    void camera_data();
    void camera();
    void objectAtRestAndInMotion();
    void runEnds_data();
    void runEnds();
    void firstBackwardFrameHasDotsAtTheCamera();
    void pointReachedAtItsEmissionTime();
    void zeroTimeStep_data();
    void zeroTimeStep();
};

void TestAnimation::paceKeys_data()
{
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("+ from 10") << 10 << "++++" << QList<int>{5, 2, 1, 1};
    QTest::newRow("+ from 0") << 0 << "+" << QList<int>{0};
    QTest::newRow("- from 5") << 5 << "-" << QList<int>{10};
    QTest::newRow("- from 0") << 0 << "--" << QList<int>{0, 0};
    QTest::newRow("- up to the limit") << MaxDoubledPauseMs / 2 << "--" << QList<int>{MaxDoubledPauseMs, MaxDoubledPauseMs};
    QTest::newRow("- past the limit") << MaxDoubledPauseMs / 2 + 1 << "-" << QList<int>{MaxDoubledPauseMs / 2 + 1};
    QTest::newRow("- from a typed huge pause") << IntMax << "-" << QList<int>{IntMax};
    QTest::newRow("- with a negative pause") << -3 << "-" << QList<int>{-6};
    QTest::newRow("other keys") << 10 << "xE=" << QList<int>{10, 10, 10};
}

void TestAnimation::paceKeys()
{
    QFETCH(int, pause);
    QFETCH(QString, keys);
    QFETCH(QList<int>, after);
    Rig rig;
    rig.Scene();
    rig.sim.PauseMs = pause;
    for (int i = 0; i < keys.size(); ++i) {
        const double before = rig.sim.SimTime;
        rig.Frame(keys[i].toLatin1());
        QCOMPARE(rig.sim.PauseMs, after[i]);
        QCOMPARE(rig.sim.SimTime, before + rig.sim.TimeStep);   // the key let a frame through
        QVERIFY(rig.sim.SingleStep);
    }
}

void TestAnimation::stepModeKeys()
{
    Rig rig;
    rig.Scene();
    rig.sim.PauseMs = 0;
    Simulation& s = rig.sim;

    // Continuous: the pause, then the frame; "e" switches to single steps.
    QVERIFY(!s.SingleStep);
    rig.K.QueueKey('e');
    s.AnimationStep();
    QVERIFY(s.SingleStep);
    QCOMPARE(rig.K.StatusLeft, s.Text(19));
    // The frame clears the surface but keeps the run's caption status.
    QCOMPARE(rig.K.CaptionStatus, s.Text(14) + s.Text(17));
    const double t = s.SimTime;
    QCOMPARE(t, -231.25 + 2.3125);

    // Single step without a key: the caption is set, nothing else changes.
    const QImage picture = rig.canvas.image().copy();
    rig.K.CaptionStatus.clear();
    s.AnimationStep();
    QCOMPARE(s.SimTime, t);
    QVERIFY(rig.canvas.image() == picture);
    QCOMPARE(rig.K.CaptionStatus, s.Text(14) + s.Text(17));

    // "E" is not "e": it only lets one frame through.
    rig.K.QueueKey('E');
    s.AnimationStep();
    QVERIFY(s.SingleStep);
    QCOMPARE(s.SimTime, t + 2.3125);

    // "e" again: back to continuous running, and the next frame shows text 18.
    rig.K.QueueKey('e');
    s.AnimationStep();
    QVERIFY(!s.SingleStep);
    QCOMPARE(rig.K.StatusLeft, s.Text(19));
    s.AnimationStep();
    QCOMPARE(rig.K.StatusLeft, s.Text(18));
    QCOMPARE(s.SimTime, t + 3 * 2.3125);
}

void TestAnimation::pauseIsTheTimeBetweenPictures()
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    constexpr int pause = 200;
    Rig rig;
    rig.Scene();
    Simulation& s = rig.sim;
    s.PauseMs = pause;
    QVERIFY(!s.PaceMark);

    // The first frame of a run waits the full pause from its own start.
    auto before = Clock::now();
    s.AnimationStep();
    QVERIFY(Clock::now() - before > milliseconds(pause));
    QVERIFY(s.PaceMark);
    QVERIFY(*s.PaceMark - before > milliseconds(pause));

    // Slow drawing and showing of that frame (longer than the pause) count as
    // its pause: the next frame's wait ends at once, not a pause later. Only
    // a stall of the whole pause between two lines could fail this.
    std::this_thread::sleep_for(milliseconds(pause + 50));
    before = Clock::now();
    s.AnimationStep();
    QVERIFY(*s.PaceMark - before < milliseconds(pause));

    // A quick frame still waits: from one pause's end to the next is the pause.
    Clock::time_point mark = *s.PaceMark;
    s.AnimationStep();
    QVERIFY(*s.PaceMark - mark > milliseconds(pause));

    // Single steps forget the mark, so the first continuous frame after them
    // waits its full pause however long the steps took.
    rig.K.QueueKey('e');
    s.AnimationStep();
    QVERIFY(s.SingleStep);
    QVERIFY(!s.PaceMark);
    rig.K.QueueKey('e');
    s.AnimationStep();
    QVERIFY(!s.SingleStep);
    std::this_thread::sleep_for(milliseconds(pause + 50));
    before = Clock::now();
    s.AnimationStep();
    QVERIFY(Clock::now() - before > milliseconds(pause));

    // A new run starts without a mark as well.
    QVERIFY(s.PaceMark);
    rig.Scene();
    QVERIFY(!s.PaceMark);
}

void TestAnimation::idleStepOnlyPromptsForLanguage()
{
    Rig rig;
    rig.Scene();
    rig.sim.AnimationRunning = false;
    rig.K.QueueKey('x');
    const double t = rig.sim.SimTime;
    const QImage picture = rig.canvas.image().copy();
    rig.sim.AnimationStep();
    QCOMPARE(rig.sim.SimTime, t);
    QVERIFY(rig.canvas.image() == picture);
    QCOMPARE(rig.K.KeyBuffer.size(), 1);   // keys wait for the next run
    QVERIFY(rig.dialog.prompts.isEmpty());

    rig.K.Language = 0;
    rig.dialog.answers = QStringList{"1"};
    rig.sim.AnimationStep();
    QCOMPARE(rig.dialog.prompts.size(), 1);
    QCOMPARE(rig.K.Language, 1);
}

void TestAnimation::timeLineTurnsYellow()
{
    Rig rig;
    rig.Scene();
    const double firstEmission = rig.sim.PointTable[1][1].EmitTime;
    const PackedColor white = rig.Colour(ColorWhite), yellow = rig.Colour(ColorYellow);
    bool sawWhite = false, sawYellow = false;
    while (rig.sim.SimTime < 0) {
        const double t = rig.sim.SimTime;
        rig.Frame();
        const QString line = QStringLiteral(" t  =") + Kernel::FormatReal(t, 2.1);
        QCOMPARE(rig.sim.TimeText, Kernel::FormatReal(t, 2.1));
        const int w = rig.canvas.textWidth(line), h = rig.canvas.textHeight(line);
        const QRect box(0, 3 * rig.K.CharHeight - h, w, h);
        const int whites = CountColour(rig, box, white), yellows = CountColour(rig, box, yellow);
        if (t < firstEmission) {
            QVERIFY(whites > 0);
            QCOMPARE(yellows, 0);
            sawWhite = true;
        } else {
            QVERIFY(yellows > 0);
            QCOMPARE(whites, 0);
            sawYellow = true;
        }
    }
    QVERIFY(sawWhite && sawYellow);
}

void TestAnimation::camera_data()
{
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<QList<QPoint>>("rim");     // offsets from the camera point
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::newRow("head-on: opening on the left")
        << false << QList<QPoint>{{0, -20}, {0, 20}, {20, -40}, {40, 0}, {20, 40}, {0, -6}, {0, 6}}
        << QList<QPoint>{{20, -20}, {20, 20}, {2, -1}, {0, -3}, {0, 3}, {38, 38}};
    QTest::newRow("pass-by: box below")
        << true << QList<QPoint>{{-20, 0}, {20, 0}, {-40, 20}, {40, 20}, {0, 40}, {0, 0}}
        << QList<QPoint>{{-20, 20}, {20, 20}, {-38, 38}, {38, 2}};
}

void TestAnimation::camera()
{
    QFETCH(bool, passBy);
    QFETCH(QList<QPoint>, rim);
    QFETCH(QList<QPoint>, inside);
    Rig rig(1000, 700);
    rig.Scene(100, 0.8, -15, 13, 1, false, true, passBy);
    rig.Frame();   // the first frame: no light sent yet
    const int cx = rig.sim.CameraScreenX, cy = rig.sim.CameraScreenY;
    QCOMPARE(cx, rig.K.WorldToScreenX(0));
    QCOMPARE(cy, rig.K.WorldToScreenY(0));
    for (const QPoint& d : rim)
        QVERIFY2(rig.Pixel(cx + d.x(), cy + d.y()) == rig.Colour(ColorLightGray),
                 qPrintable(QStringLiteral("rim %1,%2").arg(d.x()).arg(d.y())));
    for (const QPoint& d : inside)
        QVERIFY2(rig.Pixel(cx + d.x(), cy + d.y()) == rig.Colour(ColorBlack),
                 qPrintable(QStringLiteral("inside %1,%2").arg(d.x()).arg(d.y())));
    // The camera leaves a solid 1-pixel pen and a yellow fill for the dots.
    QCOMPARE(rig.canvas.penWidth, 1);
    QCOMPARE(rig.canvas.penStyle, PenStyle::Solid);
    QCOMPARE(rig.K.FillColor, rig.Colour(ColorYellow));
}

void TestAnimation::objectAtRestAndInMotion()
{
    // A relativistic block: at rest 20 deep in grey, moving RowSpacing (12) deep in white.
    Rig rig(1000, 700);
    rig.Scene(100, 0.8, -15, 13, 2, false, true, false, true);
    rig.Frame();   // the first frame: no light sent yet, nothing else on the object
    const Simulation& s = rig.sim;
    const double t = s.SimTime - s.TimeStep;   // the time of the frame just drawn
    const double front = (t + s.PhotoTime) * s.Velocity;
    const int top = rig.K.WorldToScreenY(50), bottom = rig.K.WorldToScreenY(-50);
    auto columnCount = [&](double worldX, int colour) {
        const int x = rig.K.WorldToScreenX(worldX);
        return CountColour(rig, QRect(x, top + 3, 1, bottom - top - 6), rig.Colour(colour));
    };
    QCOMPARE(columnCount(front, ColorWhite), bottom - top - 6);
    QCOMPARE(columnCount(front - 12, ColorWhite), bottom - top - 6);
    QCOMPARE(columnCount(front - 6, ColorWhite), 0);
    // Dash-dot: painted in part, but always 20 apart.
    QVERIFY(columnCount(-15, ColorDarkGray) > (bottom - top) / 3);
    QVERIFY(columnCount(-35, ColorDarkGray) > (bottom - top) / 3);
    QCOMPARE(columnCount(-27, ColorDarkGray), 0);
    // The top edges join the rows.
    const int midX = rig.K.WorldToScreenX(front - 6);
    QCOMPARE(rig.Pixel(midX, top), rig.Colour(ColorWhite));
    QCOMPARE(rig.Pixel(midX, bottom), rig.Colour(ColorWhite));
}

void TestAnimation::runEnds_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("simultaneous");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("relativistic");
    QTest::newRow("backward stick") << false << false << 1 << false;
    QTest::newRow("backward block") << false << false << 2 << false;
    QTest::newRow("backward relativistic block") << false << false << 2 << true;
    QTest::newRow("forward stick") << true << false << 1 << false;
    QTest::newRow("forward block") << true << false << 2 << true;
    QTest::newRow("forward simultaneous: never ends") << true << true << 1 << false;
    QTest::newRow("forward simultaneous block") << true << true << 2 << false;
}

void TestAnimation::runEnds()
{
    QFETCH(bool, forward);
    QFETCH(bool, simultaneous);
    QFETCH(int, rows);
    QFETCH(bool, relativistic);
    Rig rig;
    rig.Scene(100, 0.8, -15, 13, rows, simultaneous, forward, false, relativistic);
    Simulation& s = rig.sim;
    const double end = forward ? 0.0 : s.PointTable[rows][1].EmitTime;

    int frames = 0;
    double lastFrameTime = s.SimTime;
    while (s.AnimationRunning && frames < 400) {
        const double t = s.SimTime;
        lastFrameTime = t;
        rig.Frame();
        ++frames;
        QVERIFY(std::isfinite(s.SimTime));
        if (s.AnimationRunning) {
            // Time moves by one step in its direction, or lands on the end.
            const double next = t + s.TimeDirection * s.TimeStep;
            QVERIFY(s.SimTime == next || s.SimTime == end);
            // A backward step may pass the end by less than a step; the frame
            // after it lands on the end.
            QVERIFY(forward ? s.SimTime <= 0 : s.SimTime > end - s.TimeStep);
        }
    }

    if (simultaneous) {
        // Keeps redrawing the moment of the photo.
        QVERIFY(s.AnimationRunning);
        QCOMPARE(frames, 400);
        QCOMPARE(s.SimTime, 0.0);
        return;
    }
    QVERIFY(!s.AnimationRunning);
    QVERIFY(frames < 400);
    // The last frame was drawn exactly at the end.
    QCOMPARE(lastFrameTime, end);
    QVERIFY(rig.K.StatusLeft.isEmpty());
    if (forward && rows == 1)
        QCOMPARE(frames, 101);   // 100 steps of 2.3125 from -231.25, then the frame at 0

    // Afterwards the picture stays: further ticks draw nothing.
    const QImage picture = rig.canvas.image().copy();
    rig.Frame();
    rig.sim.SingleStep = false;
    rig.sim.AnimationStep();
    QVERIFY(rig.canvas.image() == picture);
}

void TestAnimation::firstBackwardFrameHasDotsAtTheCamera()
{
    Rig rig;
    rig.Scene(100, 0.8, -15, 13, 1, false, false);
    QCOMPARE(rig.sim.SimTime, 0.0);
    rig.Frame();
    const int cx = rig.sim.CameraScreenX, cy = rig.sim.CameraScreenY;
    // Radius-2 dots centred on the camera, drawn over its box.
    QCOMPARE(rig.Pixel(cx - 1, cy), rig.Colour(ColorYellow));
    QCOMPARE(rig.Pixel(cx + 1, cy), rig.Colour(ColorYellow));
    QCOMPARE(rig.Pixel(cx, cy - 1), rig.Colour(ColorYellow));
    // Nothing reached: no outline and no ray away from the camera.
    QCOMPARE(rig.sim.FirstReached[1], 13);
    QCOMPARE(rig.sim.LastReached[1], 1);
    const RayPoint& p = rig.sim.PointTable[1][1];
    const int mx = (rig.K.WorldToScreenX(p.Position.X) + cx) / 2, my = (rig.K.WorldToScreenY(p.Position.Z) + cy) / 2;
    QCOMPARE(rig.Pixel(mx, my), rig.Colour(ColorBlack));
    QCOMPARE(rig.sim.SimTime, -rig.sim.TimeStep);
}

void TestAnimation::pointReachedAtItsEmissionTime()
{
    // The middle point emits last; at exactly its emission time it alone is reached.
    Rig rig;
    rig.Scene(100, 0.8, -15, 13, 1, false, false);
    const double t7 = rig.sim.PointTable[1][7].EmitTime;
    rig.sim.SimTime = t7;
    rig.Frame();
    QCOMPARE(rig.sim.FirstReached[1], 7);
    QCOMPARE(rig.sim.LastReached[1], 7);
    QCOMPARE(rig.sim.SimTime, t7 - rig.sim.TimeStep);
    QVERIFY(rig.sim.AnimationRunning);
}

void TestAnimation::zeroTimeStep_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("ends");
    QTest::newRow("forward stick starts at the photo") << true << 1 << true;
    QTest::newRow("forward block starts after it") << true << 2 << true;
    QTest::newRow("backward: the same frame on every tick") << false << 1 << false;
}

void TestAnimation::zeroTimeStep()
{
    QFETCH(bool, forward);
    QFETCH(int, rows);
    QFETCH(bool, ends);
    Rig rig;
    rig.Scene(100, 0.8, -200, 13, rows, false, forward);
    QCOMPARE(rig.sim.TimeStep, 0.0);
    for (int i = 0; i < 5 && rig.sim.AnimationRunning; ++i) {
        rig.Frame();
        QVERIFY(std::isfinite(rig.sim.SimTime));
    }
    QCOMPARE(!rig.sim.AnimationRunning, ends);
    // Every tick returns, and "Start" still begins a new run.
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "j", "100", "0.8", "-15", "13", "100", "0"};
    rig.sim.InputParameters();
    QVERIFY(rig.sim.AnimationRunning);
    QCOMPARE(rig.sim.TimeStep, 2.3125);
}

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
