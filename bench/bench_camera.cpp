// Cost of the camera picture at 1920x1080: a frame with it and a live
// velocity redraw with it, each against a clear of the surface, the same
// without the camera picture (so that the picture's own share shows: the
// frame with it less the frame without it), and a whole lumorra-render run
// with it against the same run without. Its pixels are cast on every core,
// so these figures are wall-clock time (the frame benchmarks count the
// drawing thread's CPU time, which would miss the other cores' share); they
// move with the load on a shared machine.
// Goals: the picture within 2x a clear in a frame, a live redraw with it
// within 3x, a whole run within 2.5x.

#include "kernel/canvas.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "benchshared.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

using namespace lumorra;

namespace {

// Summed over a case's iterations: the frame's time with the camera picture
// and without it, and the time of the clears timed just before each.
struct PairTimes {
    double withNs = 0, withClearNs = 0, withoutNs = 0, withoutClearNs = 0;
    double With() const { return withClearNs > 0 ? withNs / withClearNs : 0; }
    double Without() const { return withoutClearNs > 0 ? withoutNs / withoutClearNs : 0; }
};
std::map<std::string, PairTimes> g_cameraPairs;   // case name -> its times
double g_wholeRunRatio = 0;                       // a whole run with the camera picture over one without

double WallNs()
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// A block at 0.9 c passing the camera, at 1920x1080, with the camera picture on or off.
struct CameraRun : OffscreenRun {
    CameraRun(bool camera, bool doppler)
        : OffscreenRun(RenderParameters(ParseRenderArguments(
                           {"--simultaneous", "n", "--object", "q", "--flight", "v", "--relativistic", "j",
                            "--velocity", "0.9", "--rays", "29"})),
                       Language::English, QSize(1920, 1080))
    {
        ExtraViews views;
        views.camera = camera;
        views.doppler = doppler;
        Sim.SetViews(views);
    }
};

// A timed clear of the whole surface, then the step, both by the wall clock;
// adds their times to clearNs and stepNs.
template <class Step>
void ClearThenStep(CameraRun& r, double& clearNs, double& stepNs, Step step)
{
    const std::optional<Canvas::Plain> known = r.Surface.plain();
    const double t0 = WallNs();
    r.Surface.setImage(r.Surface.image());
    r.Surface.brushColor = FromQRgb(known ? known->background : qRgb(0, 0, 0));
    r.Surface.fillRect(0, 0, r.Surface.width(), r.Surface.height());
    benchmark::DoNotOptimize(r.Surface.image().constBits());
    const double t1 = WallNs();
    r.Surface.setImage(r.Surface.image(), known);
    step(r);
    stepNs += WallNs() - t1;
    clearNs += t1 - t0;
}

// Each iteration: the step on the run with the camera picture, then on the
// one without, each after its own clear, so that both see the same load.
template <class Step>
void Paired(benchmark::State& state, CameraRun& with, CameraRun& without, const std::string& name, Step step)
{
    PairTimes t;
    for (auto _ : state) {
        ClearThenStep(with, t.withClearNs, t.withNs, step);
        ClearThenStep(without, t.withoutClearNs, t.withoutNs, step);
    }
    state.counters["with_x_clear"] = t.With();
    state.counters["without_x_clear"] = t.Without();
    g_cameraPairs[name] = t;
}

void BM_CameraFinished(benchmark::State& state, const char* name, bool doppler)
{
    CameraRun with(true, doppler), without(false, doppler);
    Paired(state, with, without, name, [](CameraRun& r) { r.Draw(*r.FrameCount() - 1); });
}
BENCHMARK_CAPTURE(BM_CameraFinished, faces, "finished frame", false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CameraFinished, doppler, "finished frame, Doppler colours", true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A frame amid the run: the object on its way, the picture at rest beside it.
void BM_CameraAmid(benchmark::State& state)
{
    CameraRun with(true, false), without(false, false);
    Paired(state, with, without, "frame amid the run", [](CameraRun& r) { r.Draw(*r.FrameCount() * 2 / 3); });
}
BENCHMARK(BM_CameraAmid)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CameraVelocity(benchmark::State& state)
{
    CameraRun with(true, false), without(false, false);
    for (CameraRun* r : {&with, &without})
        r->Draw(*r->FrameCount() - 1);
    double v = 0.5;
    bool failed = false;
    Paired(state, with, without, "live velocity redraw", [&](CameraRun& r) {
        // Both runs go to the same velocity: the one without follows the one with.
        if (&r == &with)
            v = v < 0.98 ? v + 0.01 : 0.5;
        failed = failed || !r.Sim.PreviewVelocity(v);
    });
    if (failed)
        state.SkipWithError("no preview");
}
BENCHMARK(BM_CameraVelocity)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Wall time of a whole lumorra-render run in seconds; negative when it failed.
double RenderSeconds(const QStringList& args)
{
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(LUMORRA_RENDER_PATH), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_CameraWholeRun(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList common{"--simultaneous", "n", "--object", "q", "--flight", "v", "--relativistic", "j",
                             "--velocity", "0.9", "--size", "1920x1080", "--out", dir.path()};
    double with = 0, without = 0;
    for (auto _ : state) {
        const double a = RenderSeconds(common), b = RenderSeconds(common + QStringList{"--camera"});
        if (a <= 0 || b <= 0) {
            state.SkipWithError("lumorra-render failed");
            return;
        }
        without += a;
        with += b;
    }
    g_wholeRunRatio = without > 0 ? with / without : 0;
    state.counters["x_without"] = g_wholeRunRatio;
}
BENCHMARK(BM_CameraWholeRun)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void PrintRatio(const char* what, double ratio, double goal)
{
    std::printf("  %-58s %5.2f%s\n", what, ratio, goal <= 0 ? "" : ratio <= goal ? "" : "  (over the goal)");
}

void PrintSummary()
{
    if (g_cameraPairs.empty() && g_wholeRunRatio <= 0)
        return;
    std::printf("\nthe camera picture at 1920x1080 (wall clock, every core; each time over a clear of the surface\n"
                "timed in the same iterations). Goals: the picture's own share of a frame within 2x a clear, a\n"
                "live velocity redraw with it within 3x, a whole lumorra-render run within 2.5x the run without\n");
    for (const auto& [name, t] : g_cameraPairs) {
        const bool live = name == "live velocity redraw";
        std::printf(" %s\n", name.c_str());
        PrintRatio("with the camera picture / clear", t.With(), live ? 3 : 0);
        PrintRatio("without the camera picture / clear", t.Without(), 0);
        PrintRatio("the camera picture's own share: (with - without) / clear", t.With() - t.Without(), live ? 0 : 2);
    }
    if (g_wholeRunRatio > 0)
        PrintRatio("whole run: with the camera picture / without", g_wholeRunRatio, 2.5);
}
[[maybe_unused]] const bool summaryAdded = bench::AddSummary(PrintSummary);

} // namespace
