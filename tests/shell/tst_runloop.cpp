// The run loop's rest, on a manual clock: ticks are called by hand, so no
// test waits for the timer.
#include "shell/runloop.h"
#include "shell/loopdisplay.h"
#include "shell/loopprogram.h"

#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

using namespace lumorra;
using namespace std::chrono_literals;

namespace {

// The window and the hosted program as the loop sees them: each part does
// what the test puts there, or nothing.
struct StandIn : LoopDisplay, LoopProgram {
    std::function<bool()> refresh;
    std::function<void()> frame, prompt;
    std::function<std::optional<Clock::TimePoint>()> due;
    QStringList errors;

    bool RefreshStatus() override { return refresh ? refresh() : false; }
    void ShowFrame() override
    {
        if (frame)
            frame();
    }
    void ReportError(const QString& message) override { errors << message; }
    void ShowPrompt() override
    {
        if (prompt)
            prompt();
    }
    std::optional<Clock::TimePoint> NextDue() override { return due ? due() : std::nullopt; }
};

// A loop over a kernel whose step counts its calls; time moves only when told.
struct Rig {
    FixedHost host{320, 240};
    ManualClock clock;
    ProgramContext context;
    Kernel k{host, context};
    Canvas surface{320, 240};
    StandIn stand;
    std::unique_ptr<RunLoop> loop;
    int steps = 0;
    // What the next steps do besides counting, and report.
    std::function<StepReport()> action;

    Rig()
    {
        k.SetClock(clock);
        k.AttachSurface(&surface);
        k.Program().StepProcedure = [this] {
            ++steps;
            return action ? action() : StepReport{};
        };
        loop = std::make_unique<RunLoop>(k);
        loop->SetDisplay(&stand);
        loop->SetProgram(&stand);
    }

    // Ticks every millisecond until ms milliseconds have passed.
    void TickFor(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            clock.AdvanceMs(1);
            loop->Tick();
        }
    }

    // From a first tick, idle until the loop rests.
    void RestNow()
    {
        loop->Tick();
        TickFor(int(RunLoop::IdleBeforeRest.count()));
    }
};

} // namespace

class TestRunLoop : public QObject {
    Q_OBJECT
private slots:
    void restsAfterHalfASecondUnchanged();
    void changeWakesIt_data();
    void changeWakesIt();
    void wakesInTimeForTheNextFrame_data();
    void wakesInTimeForTheNextFrame();
    void stepOffWhileDisabled();
    void promptAfterTheTick();
};

void TestRunLoop::restsAfterHalfASecondUnchanged()
{
    Rig r;
    r.loop->Tick();
    QCOMPARE(r.loop->Interval(), RunLoop::TickInterval);
    r.TickFor(499);
    QVERIFY(!r.loop->Resting());
    r.TickFor(1);
    QVERIFY(r.loop->Resting());
    QCOMPARE(r.loop->Interval(), RunLoop::RestingInterval);
    QCOMPARE(r.steps, 501);

    // Resting, every tick still calls the step.
    for (int i = 0; i < 10; ++i) {
        r.clock.AdvanceMs(RunLoop::RestingInterval);
        r.loop->Tick();
    }
    QCOMPARE(r.steps, 511);
    QVERIFY(r.loop->Resting());
}

void TestRunLoop::changeWakesIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a key or click (the window wakes it)") << "wake";
    QTest::newRow("the step takes a key") << "key";
    QTest::newRow("the step draws") << "draw";
    QTest::newRow("the step changes caption or panel text") << "status";
}

void TestRunLoop::changeWakesIt()
{
    QFETCH(QString, change);
    Rig r;
    bool statusChanged = false;
    r.stand.refresh = [&] { return std::exchange(statusChanged, false); };
    int framesShown = 0;
    r.stand.frame = [&] { ++framesShown; };
    r.RestNow();
    QVERIFY(r.loop->Resting());

    r.clock.AdvanceMs(RunLoop::RestingInterval);
    if (change == QLatin1String("wake")) {
        r.loop->Wake();
    } else if (change == QLatin1String("key")) {
        r.k.QueueKey('e');
        r.action = [&] {
            r.k.ReadKeyCode();
            return StepReport{.keysTaken = true};
        };
    } else if (change == QLatin1String("draw")) {
        r.action = [&] {
            r.surface.setPixel(1, 1, Pack(255, 0, 0));
            return StepReport{.frameDrawn = true};
        };
    } else {
        r.action = [&] {
            statusChanged = true;
            return StepReport{.statusChanged = true};
        };
    }
    r.loop->Tick();
    r.action = nullptr;
    QVERIFY(!r.loop->Resting());
    QCOMPARE(r.loop->Interval(), RunLoop::TickInterval);
    QCOMPARE(framesShown, change == QLatin1String("draw") ? 1 : 0);
    // A status change reaches the panels on the next tick.
    r.TickFor(1);
    QVERIFY(!statusChanged);

    // The half second starts again from the change (a status change: from
    // the tick that shows it).
    r.TickFor(498);
    QVERIFY(!r.loop->Resting());
    r.TickFor(change == QLatin1String("status") ? 2 : 1);
    QVERIFY(r.loop->Resting());
}

void TestRunLoop::wakesInTimeForTheNextFrame_data()
{
    QTest::addColumn<int>("dueInUs");
    QTest::addColumn<int>("interval");
    QTest::newRow("due in 4 ms") << 4000 << 4;
    QTest::newRow("due in 4.2 ms: not before it") << 4200 << 5;
    QTest::newRow("due later than a rest") << 40000 << RunLoop::RestingInterval;
    QTest::newRow("overdue") << -3000 << RunLoop::TickInterval;
}

void TestRunLoop::wakesInTimeForTheNextFrame()
{
    QFETCH(int, dueInUs);
    QFETCH(int, interval);
    Rig r;
    std::optional<Clock::TimePoint> due;
    r.stand.due = [&] { return due; };
    r.loop->Tick();
    r.TickFor(499);
    due = r.clock.Now() + 1ms + std::chrono::microseconds(dueInUs);
    r.TickFor(1);
    QCOMPARE(r.loop->Interval(), interval);

    // No frame waiting: the full rest.
    due.reset();
    r.TickFor(1);
    QCOMPARE(r.loop->Interval(), RunLoop::RestingInterval);
}

void TestRunLoop::stepOffWhileDisabled()
{
    // While "Start" asks its questions the step is not called, and the loop
    // still comes to rest.
    Rig r;
    r.loop->SetStepEnabled(false);
    r.RestNow();
    QCOMPARE(r.steps, 0);
    QVERIFY(r.loop->Resting());
    r.loop->SetStepEnabled(true);
    r.TickFor(1);
    QCOMPARE(r.steps, 1);
}

void TestRunLoop::promptAfterTheTick()
{
    // A question the step reports due is asked once the tick has returned,
    // once however many ticks report it before then.
    Rig r;
    int asked = 0;
    bool inTick = false;
    bool askedInTick = false;
    r.stand.prompt = [&] {
        ++asked;
        askedInTick = askedInTick || inTick;
    };
    r.action = [&] { return StepReport{.promptDue = true}; };
    inTick = true;
    r.loop->Tick();
    r.loop->Tick();
    inTick = false;
    QCOMPARE(asked, 0);
    QCoreApplication::processEvents();
    QCOMPARE(asked, 1);
    QVERIFY(!askedInTick);
    // Due again on a later tick: asked again.
    r.loop->Tick();
    QCoreApplication::processEvents();
    QCOMPARE(asked, 2);
    // A question that ends the program stops the loop.
    r.loop->Start();
    r.stand.prompt = [] { throw ProgramEnding(); };
    r.loop->Tick();
    QCoreApplication::processEvents();
    QVERIFY(!r.loop->IsActive());
    QCOMPARE(r.stand.errors, QStringList());   // quietly: it is no failure
}

QTEST_MAIN(TestRunLoop)
#include "tst_runloop.moc"
