// The animation step: pace keys, single steps, the header, the object and the
// camera, and where each mode ends.

#include "simrig.h"
#include "kernel/format.h"
#include "picture/frame.h"

#include <QtTest>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace lumorra;
using namespace lumorra::test;

namespace {

constexpr int IntMax = std::numeric_limits<std::int32_t>::max();
constexpr int IntMin = std::numeric_limits<std::int32_t>::min();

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
    void idleStepOnlyReportsTheLanguagePrompt();
    void timeLineTurnsYellow();
    void camera_data();
    void camera();
    void objectAtRestAndInMotion();
    void runEnds_data();
    void runEnds();
    void firstBackwardFrameHasDotsAtTheCamera();
    void pointReachedAtItsEmissionTime();
    void backwardEndsInItsPictures_data();
    void backwardEndsInItsPictures();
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
    QTest::newRow("- without a cap") << 6000 << "---" << QList<int>{12000, 24000, 48000};
    QTest::newRow("- up to the 32-bit limit") << IntMax / 2 << "--" << QList<int>{IntMax - 1, IntMax - 1};
    QTest::newRow("- from a typed huge pause") << IntMax << "-" << QList<int>{IntMax};
    QTest::newRow("- with a negative pause") << -3 << "-" << QList<int>{-6};
    QTest::newRow("- down to the 32-bit limit") << IntMin / 2 << "--" << QList<int>{IntMin, IntMin};
    QTest::newRow("other keys") << 10 << "xE=" << QList<int>{10, 10, 10};
}

void TestAnimation::paceKeys()
{
    QFETCH(int, pause);
    QFETCH(QString, keys);
    QFETCH(QList<int>, after);
    Rig rig;
    ParameterSet p = Rig::Set();
    p.PauseMs = pause;
    rig.Start(p);
    for (int i = 0; i < keys.size(); ++i) {
        const std::int64_t before = rig.sim.FrameIndex();
        rig.Frame(keys[i].toLatin1());
        QCOMPARE(rig.sim.PauseMs(), after[i]);
        QCOMPARE(rig.sim.FrameIndex(), before + 1);   // the key let a frame through
        QVERIFY(rig.sim.SingleStep());
    }
}

void TestAnimation::stepModeKeys()
{
    Rig rig;
    ParameterSet p = Rig::Set();
    p.PauseMs = 0;
    rig.Start(p);
    Simulation& s = rig.sim;
    const double start = s.SimTime();

    // Continuous: "e" during the pause switches to single steps at once,
    // before the waiting frame is drawn.
    QVERIFY(!s.SingleStep());
    rig.K.QueueKey('e');
    StepReport report = s.AnimationStep();
    QVERIFY(s.SingleStep());
    QCOMPARE(rig.K.Program().Status.Left(), s.Dialogue().Text(Entry::SingleStepStatus));
    QVERIFY(report.statusChanged && report.keysTaken && !report.frameDrawn);
    QCOMPARE(s.SimTime(), start);
    QCOMPARE(s.ShownFrame(), -1);

    // Single step without a key: the caption is set, nothing else changes.
    const QImage blank = rig.canvas.image().copy();
    rig.K.Program().Status.SetCaption(QString());
    report = s.AnimationStep();
    QVERIFY(report.statusChanged && !report.keysTaken && !report.frameDrawn);
    QVERIFY(!s.AnimationStep().statusChanged);   // the same caption again
    QCOMPARE(s.SimTime(), start);
    QVERIFY(rig.canvas.image() == blank);
    QCOMPARE(rig.K.Program().Status.Caption(), s.Dialogue().Text(Entry::GenerationCaption) + s.Dialogue().Text(Entry::ClassicalCaption));

    // "E" is not "e": it only lets one frame through. The frame clears the
    // surface but keeps the run's caption status.
    rig.K.QueueKey('E');
    report = s.AnimationStep();
    QVERIFY(report.frameDrawn && report.keysTaken && !report.statusChanged);
    QVERIFY(s.SingleStep());
    QCOMPARE(s.ShownFrame(), 0);
    QCOMPARE(s.SimTime(), -231.25 + 2.3125);
    QVERIFY(rig.canvas.image() != blank);
    QCOMPARE(rig.K.Program().Status.Caption(), s.Dialogue().Text(Entry::GenerationCaption) + s.Dialogue().Text(Entry::ClassicalCaption));

    // "e" again lets its frame through and returns to continuous running,
    // which the panel says at once (text 18); the next frame follows its pause.
    rig.K.QueueKey('e');
    s.AnimationStep();
    QVERIFY(!s.SingleStep());
    QCOMPARE(s.ShownFrame(), 1);
    QCOMPARE(rig.K.Program().Status.Left(), s.Dialogue().Text(Entry::ContinuousStatus));
    s.AnimationStep();   // the pause starts here
    rig.clock.AdvanceMs(1);
    s.AnimationStep();
    QCOMPARE(rig.K.Program().Status.Left(), s.Dialogue().Text(Entry::ContinuousStatus));
    QCOMPARE(s.ShownFrame(), 2);
}

void TestAnimation::pauseIsTheTimeBetweenPictures()
{
    using std::chrono::milliseconds;
    using std::chrono::nanoseconds;
    constexpr int pause = 200;
    Rig rig;
    ParameterSet p = Rig::Set();
    p.PauseMs = pause;
    rig.Start(p);
    Simulation& s = rig.sim;
    auto step = [&](nanoseconds later) {
        rig.clock.Advance(later);
        s.AnimationStep();
        return s.ShownFrame();
    };

    // The first frame waits the full pause from the run's first tick; until
    // then ticks draw nothing and return at once.
    const auto first = rig.clock.Now();
    QCOMPARE(step(nanoseconds(0)), -1);
    QCOMPARE(s.NextFrameDue(), first + milliseconds(pause));
    QCOMPARE(step(milliseconds(pause)), -1);   // more than the pause must pass
    QCOMPARE(step(nanoseconds(1)), 0);

    // Each next frame falls due a pause after the previous one fell due, so a
    // tick that comes a little late does not slow the pictures down.
    QCOMPARE(s.NextFrameDue(), first + milliseconds(2 * pause));
    QCOMPARE(step(milliseconds(pause + 30)), 1);
    QCOMPARE(s.NextFrameDue(), first + milliseconds(3 * pause));
    // A frame later than a whole pause (a dialog was open) starts afresh: no burst.
    QCOMPARE(step(milliseconds(3 * pause)), 2);
    const auto mark = rig.clock.Now();
    QCOMPARE(s.NextFrameDue(), mark + milliseconds(pause));
    QCOMPARE(step(milliseconds(1)), 2);

    // "+" during the pause shortens the waiting frame's pause at once; "-" lengthens it.
    rig.K.QueueKey('+');
    QCOMPARE(step(milliseconds(120)), 3);
    QCOMPARE(s.PauseMs(), pause / 2);
    rig.K.QueueKey('-');
    rig.K.QueueKey('-');
    QCOMPARE(step(milliseconds(150)), 3);
    QCOMPARE(s.PauseMs(), 2 * pause);
    QVERIFY(!rig.K.KeyWaiting());

    // Single steps forget the mark: the first continuous frame after them
    // waits its full pause, however long the steps took.
    rig.K.QueueKey('e');
    QCOMPARE(step(milliseconds(1)), 3);
    QVERIFY(s.SingleStep());
    QVERIFY(!s.NextFrameDue());
    rig.K.QueueKey('e');
    QCOMPARE(step(milliseconds(5000)), 4);
    QVERIFY(!s.SingleStep());
    QCOMPARE(step(milliseconds(5000)), 4);
    QCOMPARE(step(milliseconds(2 * pause)), 4);
    QCOMPARE(step(nanoseconds(1)), 5);

    // A negative pause does not wait at all.
    p.PauseMs = -1;
    rig.Start(p);
    QCOMPARE(step(nanoseconds(0)), 0);
    QCOMPARE(step(nanoseconds(0)), 1);
}

void TestAnimation::idleStepOnlyReportsTheLanguagePrompt()
{
    Rig rig;
    rig.K.QueueKey('x');
    const double t = rig.sim.SimTime();
    const QImage picture = rig.canvas.image().copy();
    StepReport report = rig.sim.AnimationStep();
    QVERIFY(!report.frameDrawn && !report.statusChanged && !report.keysTaken && !report.promptDue);
    QCOMPARE(rig.sim.SimTime(), t);
    QVERIFY(rig.canvas.image() == picture);
    QCOMPARE(rig.K.Keys().Count(), 1);   // keys wait for the next run
    QVERIFY(rig.dialog.prompts.isEmpty());

    // No language: the step only says the prompt is due; it never asks itself.
    rig.K.SetLanguage(Language::Unchosen);
    rig.dialog.answers = QStringList{"1"};
    report = rig.sim.AnimationStep();
    QVERIFY(report.promptDue && !report.frameDrawn);
    QVERIFY(rig.dialog.prompts.isEmpty());
    rig.sim.Dialogue().LanguagePrompt();
    QCOMPARE(rig.dialog.prompts.size(), 1);
    QCOMPARE(rig.K.Language(), Language::German);
    QVERIFY(!rig.sim.AnimationStep().promptDue);
}

void TestAnimation::timeLineTurnsYellow()
{
    Rig rig;
    rig.Scene();
    const double firstEmission = rig.Point(1, 1).EmitTime;
    const PackedColor white = rig.Colour(ColorWhite), yellow = rig.Colour(ColorYellow);
    bool sawWhite = false, sawYellow = false;
    while (rig.sim.SimTime() < 0) {
        const double t = rig.sim.SimTime();
        rig.Frame();
        const QString line = QStringLiteral(" t  =") + FormatReal(t, {2, 1});
        const int w = rig.canvas.textWidth(line), h = rig.canvas.textHeight(line);
        const QRect box(0, 3 * rig.K.CharHeight() - h, w, h);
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
    rig.Scene({.Simultaneous = false, .PassBy = passBy});
    rig.Frame();   // the first frame: no light sent yet
    const int cx = rig.K.WorldToScreenX(0), cy = rig.K.WorldToScreenY(0);
    for (const QPoint& d : rim)
        QVERIFY2(rig.Pixel(cx + d.x(), cy + d.y()) == rig.Colour(ColorLightGray),
                 qPrintable(QStringLiteral("rim %1,%2").arg(d.x()).arg(d.y())));
    for (const QPoint& d : inside)
        QVERIFY2(rig.Pixel(cx + d.x(), cy + d.y()) == rig.Colour(ColorBlack),
                 qPrintable(QStringLiteral("inside %1,%2").arg(d.x()).arg(d.y())));
    // The camera leaves a solid 1-pixel pen and a yellow fill for the dots.
    QCOMPARE(rig.canvas.penWidth, 1);
    QCOMPARE(rig.canvas.penStyle, PenStyle::Solid);
    QCOMPARE(rig.K.Fill().Color(), rig.Colour(ColorYellow));
}

void TestAnimation::objectAtRestAndInMotion()
{
    // A relativistic block: at rest 20 deep in grey, moving RowSpacing (12) deep in white.
    Rig rig(1000, 700);
    rig.Scene({.RowCount = 2, .Simultaneous = false, .Relativistic = true});
    rig.Frame();   // the first frame: no light sent yet, nothing else on the object
    const Simulation& s = rig.sim;
    const double t = s.Timeline().FrameTime(s.ShownFrame());
    const double front = (t + s.Run().Scene().PhotoTime) * 0.8;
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
    rig.Scene({.RowCount = rows, .Simultaneous = simultaneous, .Relativistic = relativistic,
               .Forward = forward});
    Simulation& s = rig.sim;
    const double end = forward ? 0.0 : rig.Point(rows, 1).EmitTime;

    int frames = 0;
    double lastFrameTime = s.SimTime();
    while (s.AnimationRunning() && frames < 400) {
        const double t = s.SimTime();
        lastFrameTime = t;
        rig.Frame();
        ++frames;
        QVERIFY(std::isfinite(s.SimTime()));
        if (s.AnimationRunning()) {
            // Time moves by one step in its direction (up to rounding), or
            // lands on the end.
            const double step = s.Timeline().Step();
            const double next = t + (forward ? step : -step);
            QVERIFY(std::fabs(s.SimTime() - next) <= 1e-9 * step || s.SimTime() == end);
            // Neither direction passes its end: the frame that reaches it is drawn at it.
            QVERIFY(forward ? s.SimTime() <= 0 : s.SimTime() >= end);
        }
    }
    // The timeline knew the number of frames beforehand.
    if (!simultaneous)
        QCOMPARE(s.Timeline().FrameCount().value_or(-1), std::int64_t(frames));

    if (simultaneous) {
        // Keeps redrawing the moment of the photo.
        QVERIFY(s.AnimationRunning());
        QCOMPARE(frames, 400);
        QCOMPARE(s.SimTime(), 0.0);
        return;
    }
    QVERIFY(!s.AnimationRunning());
    QVERIFY(frames < 400);
    // The last frame was drawn exactly at the end.
    QCOMPARE(lastFrameTime, end);
    QVERIFY(rig.K.Program().Status.Left().isEmpty());
    if (forward && rows == 1)
        QCOMPARE(frames, 101);   // 100 steps of 2.3125 from -231.25, then the frame at 0

    // Afterwards the picture stays: further ticks draw nothing.
    const QImage picture = rig.canvas.image().copy();
    rig.Frame();
    rig.sim.SetSingleStep(false);
    rig.sim.AnimationStep();
    QVERIFY(rig.canvas.image() == picture);
}

void TestAnimation::firstBackwardFrameHasDotsAtTheCamera()
{
    Rig rig;
    rig.Scene({.Simultaneous = false, .Forward = false});
    QCOMPARE(rig.sim.SimTime(), 0.0);
    rig.Frame();
    const int cx = rig.K.WorldToScreenX(0), cy = rig.K.WorldToScreenY(0);
    // Radius-2 dots centred on the camera, drawn over its box.
    QCOMPARE(rig.Pixel(cx - 1, cy), rig.Colour(ColorYellow));
    QCOMPARE(rig.Pixel(cx + 1, cy), rig.Colour(ColorYellow));
    QCOMPARE(rig.Pixel(cx, cy - 1), rig.Colour(ColorYellow));
    // Nothing reached: no outline and no ray away from the camera.
    const RayPoint& p = rig.Point(1, 1);
    const int mx = (rig.K.WorldToScreenX(p.Position.X) + cx) / 2, my = (rig.K.WorldToScreenY(p.Position.Z) + cy) / 2;
    QCOMPARE(rig.Pixel(mx, my), rig.Colour(ColorBlack));
    QCOMPARE(rig.sim.SimTime(), -rig.sim.Timeline().Step());
}

void TestAnimation::pointReachedAtItsEmissionTime()
{
    // The middle point emits last; at exactly its emission time it alone is reached.
    Rig rig;
    rig.Scene({.Simultaneous = false, .Forward = false});
    const double t7 = rig.Point(1, 7).EmitTime;
    const FrameView view{.language = Language::German};
    DrawnFrame drawn = DrawRunFrame(rig.K, rig.Run(), t7, view);
    QVERIFY(!drawn.finished);
    QCOMPARE(drawn.firstReached[1], 7);
    QCOMPARE(drawn.lastReached[1], 7);
    drawn = DrawRunFrame(rig.K, rig.Run(), std::nextafter(t7, 0.0), view);
    QVERIFY(!drawn.finished);
    // None reached: first beyond last.
    QCOMPARE(drawn.firstReached[1], 13);
    QCOMPARE(drawn.lastReached[1], 1);
}

void TestAnimation::zeroTimeStep_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("zeroStep");
    QTest::newRow("forward stick starts at the photo") << true << 1 << true << true;
    // Its standard start would come after the photo: it starts at its first light instead.
    QTest::newRow("forward block starts at its first light") << true << 2 << true << false;
}

void TestAnimation::backwardEndsInItsPictures_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pictures");
    QTest::newRow("default place") << -15.0 << 1 << 100;
    QTest::newRow("-180") << -180.0 << 1 << 100;
    QTest::newRow("-199") << -199.0 << 1 << 100;
    QTest::newRow("-200") << -200.0 << 1 << 100;
    QTest::newRow("-200, block") << -200.0 << 2 << 100;
    QTest::newRow("-200.000001, 7 pictures") << -200.000001 << 1 << 7;
    QTest::newRow("far left, one picture") << -900.0 << 2 << 1;
    QTest::newRow("beyond the camera, 3 pictures") << 30.0 << 1 << 3;
}

void TestAnimation::backwardEndsInItsPictures()
{
    // From the photograph back to the last emission in the pictures asked
    // for, the finished picture added, wherever the object is at the photo.
    QFETCH(double, position);
    QFETCH(int, rows);
    QFETCH(int, pictures);
    Rig rig;
    rig.Scene({.RowCount = rows, .Simultaneous = false, .Forward = false, .PhotoPosition = position,
               .PictureCount = pictures});
    Simulation& s = rig.sim;
    QVERIFY(s.Timeline().Step() > 0);
    QCOMPARE(s.Timeline().FrameCount(), std::optional<std::int64_t>(pictures + 1));
    const double end = rig.Point(rows, 1).EmitTime;
    int frames = 0;
    double previous = 0;
    while (s.AnimationRunning() && frames < pictures + 5) {
        // The time of the frame about to be drawn: the photograph's first, then back.
        const double t = s.SimTime();
        QVERIFY2(frames == 0 ? t == 0 : t < previous, qPrintable(QStringLiteral("frame %1 at %2").arg(frames).arg(t)));
        previous = t;
        rig.Frame();
        ++frames;
    }
    QCOMPARE(frames, pictures + 1);
    QCOMPARE(previous, end);
}

void TestAnimation::zeroTimeStep()
{
    QFETCH(bool, forward);
    QFETCH(int, rows);
    QFETCH(bool, ends);
    QFETCH(bool, zeroStep);
    Rig rig;
    rig.Scene({.RowCount = rows, .Simultaneous = false, .Forward = forward, .PhotoPosition = -200});
    QCOMPARE(rig.sim.Timeline().Step() == 0.0, zeroStep);
    for (int i = 0; i < 5 && rig.sim.AnimationRunning(); ++i) {
        rig.Frame();
        QVERIFY(std::isfinite(rig.sim.SimTime()));
    }
    // With a step of 0 it has ended by now, or never ends.
    if (zeroStep)
        QCOMPARE(!rig.sim.AnimationRunning(), ends);
    QCOMPARE(rig.sim.Timeline().FrameCount().has_value(), ends);
    // Every tick returns, and "Start" still begins a new run.
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "j", "100", "0.8", "-15", "13", "100", "0"};
    rig.sim.InputParameters();
    QVERIFY(rig.sim.AnimationRunning());
    QCOMPARE(rig.sim.Timeline().Step(), 2.3125);
}

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
