// The real window, measured: start-up up to the first tick, the wall time of
// a continuous default-shaped run against PictureCount x PauseMs, frames drawn
// and shown over that run, and the CPU the program takes while idle after it.
// Meant to run under an X server of 1920x1080 (make bench uses xvfb-run). It
// prints figures and always exits 0: nothing here passes or fails.

#include "shell/programexit.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace lumorra;
using WallClock = std::chrono::steady_clock;

namespace {

double MsBetween(WallClock::time_point a, WallClock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// User plus system CPU time of this process, in milliseconds.
double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The program goes on where it would end: the benchmark ends it itself.
class StayingExit : public ProgramExit {
public:
    bool Exit(int) override { return false; }
};

// Answers the question dialog from a script as it appears (an empty answer
// keeps the default) and notes the first timer event of the window's run loop.
class Driver : public QObject {
public:
    QStringList answers;
    const QObject* runLoopTimer = nullptr;
    std::optional<WallClock::time_point> firstTick;
    long ticks = 0;   // timer events of the run loop

    Driver() { qApp->installEventFilter(this); }
    ~Driver() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Timer && !firstTick && runLoopTimer && o == runLoopTimer)
            firstTick = WallClock::now();
        if (e->type() == QEvent::Timer && runLoopTimer && o == runLoopTimer)
            ++ticks;
        if (e->type() == QEvent::Show) {
            if (auto* d = qobject_cast<TEingabeDialog*>(o)) {
                QPointer<TEingabeDialog> dialog(d);
                QTimer::singleShot(0, this, [this, dialog] { Answer(dialog); });
            }
        }
        return false;
    }

private:
    void Answer(QPointer<TEingabeDialog> d)
    {
        if (!d || !d->isVisible())
            return;
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (!answer.isEmpty()) {
            d->Edit->selectAll();
            QTest::keyClicks(d->Edit, answer);
        }
        QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

// The event loop as the program runs it. QTest's waits sleep 10 ms between
// rounds of events, which would hold back every tick of a 1 ms loop.
bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(2);
    loop.exec();
    return done();
}

void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Fail(const char* what)
{
    std::printf("window bench: %s; no figures\n", what);
    return false;
}

// (a) Start-up: construction of the program up to its first tick; false
// (with a note) when it did not come up.
bool StartedUp(Driver& driver, LumorraProgram& program, WallClock::time_point constructed)
{
    MainWindow* w = program.Window.get();
    if (!WaitFor([&] { return driver.firstTick.has_value(); }, 20000))
        return Fail("no tick within 20 s");
    const double startUpMs = MsBetween(constructed, *driver.firstTick);
    if (!WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }, 20000))
        return Fail("the window was not exposed");
    const double exposedMs = MsBetween(constructed, WallClock::now());
    if (!WaitFor([&] { return program.K.Language() != Language::Unchosen; }, 20000))
        return Fail("the language prompt was not answered");
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return Fail("the window did not become active");
    // A letter takes the information page away.
    QTest::keyClick(w, 'q');

    std::printf("screen %dx%d, window client %dx%d, platform %s\n", w->screen()->size().width(),
                w->screen()->size().height(), w->ClientWidth(), w->ClientHeight(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("start-up to first tick:      %8.1f ms\n", startUpMs);
    std::printf("start-up to window exposed:  %8.1f ms\n", exposedMs);
    return true;
}

// Where a run's time goes, noted around the hosted procedures: from the end
// of "Start" to the step that ends the run; for each frame the step that
// draws it, and from there to the next frame's step (showing it, the ticks of
// the pause).
struct RunTiming {
    std::optional<WallClock::time_point> start, end, lastStepEnd;
    long steps = 0;   // steps that drew a frame
    double drawingMs = 0, betweenMs = 0;
};

void TimeRuns(LumorraProgram& program, RunTiming& timing)
{
    Simulation& s = program.S;
    Kernel& k = program.K;
    const auto input = k.Program().InputProcedure;
    k.Program().InputProcedure = [input, &timing] {
        input();
        timing.start = WallClock::now();
    };
    const auto step = k.Program().StepProcedure;
    k.Program().StepProcedure = [step, &s, &timing] {
        const bool running = s.AnimationRunning();
        const auto shownBefore = s.ShownFrame();
        const auto begin = WallClock::now();
        const StepReport report = step();
        if (running && timing.start && !timing.end && s.ShownFrame() != shownBefore) {
            const auto end = WallClock::now();
            ++timing.steps;
            timing.drawingMs += MsBetween(begin, end);
            if (timing.lastStepEnd)
                timing.betweenMs += MsBetween(*timing.lastStepEnd, begin);
            timing.lastStepEnd = end;
            if (!s.AnimationRunning())
                timing.end = end;
        }
        return report;
    };
}

// (b), (c) A continuous run: light not sent at once, watched forwards (so
// the run ends), 100 pictures, a pause of 10 ms. False (with a note) when it
// did not run to its end. timing stays in the program's procedures: it must
// outlive the program.
bool Ran(Driver& driver, LumorraProgram& program, RunTiming& timing)
{
    Simulation& s = program.S;
    MainWindow* w = program.Window.get();
    TimeRuns(program, timing);
    // Object, simultaneous, flight, relativistic, forward, length, velocity,
    // position, rays, pictures, pause.
    driver.answers = QStringList{QString(), QStringLiteral("n"), QString(), QString(), QStringLiteral("y"),
                                 QString(), QString(), QString(), QString(), QStringLiteral("100"),
                                 QStringLiteral("10")};
    const long drawnBefore = w->Loop().FramesDrawn();
    const long shownBefore = w->Loop().FramesShown();
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    if (!timing.start || !s.AnimationRunning())
        return Fail("the run did not start");
    if (!WaitFor([&] { return timing.end.has_value(); }, 120000))
        return Fail("the run did not end within 2 minutes");
    const double wallMs = MsBetween(*timing.start, *timing.end);
    const double nominalMs = double(s.RunParameters().PictureCount) * s.PauseMs();
    const long drawn = w->Loop().FramesDrawn() - drawnBefore;
    const long shown = w->Loop().FramesShown() - shownBefore;
    const long steps = timing.steps;
    std::printf("run: %d pictures, pause %d ms, %ld frames\n", s.RunParameters().PictureCount, s.PauseMs(), steps);
    std::printf("run wall time:               %8.1f ms = %.3f x PictureCount*PauseMs (%.0f ms)\n", wallMs,
                wallMs / nominalMs, nominalMs);
    std::printf("time per frame:              %8.2f ms (pause %d ms): drawing %.2f ms, showing and tick %.2f ms\n",
                wallMs / double(steps), s.PauseMs(), timing.drawingMs / double(steps),
                steps > 1 ? timing.betweenMs / double(steps - 1) : 0.0);
    std::printf("frames drawn %ld, shown %ld over the run\n", drawn, shown);
    return true;
}

// (d) Idle: the finished picture stands, the run loop goes on ticking.
void Idled(const Driver& driver, MainWindow& w)
{
    constexpr int idleSeconds = 4;
    const double cpuBefore = CpuMs();
    QElapsedTimer idle;
    idle.start();
    const long ticksBefore = driver.ticks;
    RunEventsFor(idleSeconds * 1000);
    const double idleCpu = 100.0 * (CpuMs() - cpuBefore) / double(idle.elapsed());
    std::printf("idle CPU over %d s after the run: %.2f %% of a core (%ld ticks, timer %s)\n", idleSeconds,
                idleCpu, driver.ticks - ticksBefore, w.Loop().Resting() ? "resting" : "at 1 ms");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication::setQuitOnLastWindowClosed(false);
    // The language prompt shows the information text from the working folder.
    QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data"));

    Driver driver;
    driver.answers = QStringList{QStringLiteral("2")};   // English

    const auto constructed = WallClock::now();
    StayingExit staying;
    RunTiming timing;
    auto program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp();
    driver.runLoopTimer = &program->Window->Loop().Timer();
    program->EingabeDialog->SetProgramExit(staying);
    program->Window->SetProgramExit(staying);
    if (StartedUp(driver, *program, constructed) && Ran(driver, *program, timing))
        Idled(driver, *program->Window);
    program.reset();
    return 0;
}
