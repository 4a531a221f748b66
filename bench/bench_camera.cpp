// Cost of the camera picture at 1920x1080: a frame with it and a live
// velocity redraw with it, each against a clear of the surface, and a whole
// lumorra-render run with it against the same run without. Its pixels are
// cast on every core, so these figures are wall-clock time (the frame
// benchmarks count the drawing thread's CPU time, which would miss the other
// cores' share); they move with the load on a shared machine.
// Goals: a frame within 2x a clear, a live redraw within 3x, a whole run within 2.5x.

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

std::map<std::string, double> g_cameraRatios;   // case name -> time / what it is measured against

double WallNs()
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// A block at 0.9 c passing the camera, at 1920x1080, with the camera picture on.
struct CameraRun : OffscreenRun {
    explicit CameraRun(bool doppler)
        : OffscreenRun(RenderParameters(ParseRenderArguments(
                           {"--simultaneous", "n", "--object", "q", "--flight", "v", "--relativistic", "j",
                            "--velocity", "0.9", "--rays", "29"})),
                       Language::English, QSize(1920, 1080))
    {
        ExtraViews views;
        views.camera = true;
        views.doppler = doppler;
        Sim.SetViews(views);
    }
};

// Each iteration: a timed clear of the whole surface, then the step, both by the wall clock.
template <class Step>
void AgainstWallClear(benchmark::State& state, CameraRun& r, const std::string& name, Step step)
{
    double clearNs = 0, stepNs = 0;
    for (auto _ : state) {
        const std::optional<Canvas::Plain> known = r.Surface.plain();
        const double t0 = WallNs();
        r.Surface.setImage(r.Surface.image());
        r.Surface.brushColor = FromQRgb(known ? known->background : qRgb(0, 0, 0));
        r.Surface.fillRect(0, 0, r.Surface.width(), r.Surface.height());
        benchmark::DoNotOptimize(r.Surface.image().constBits());
        const double t1 = WallNs();
        r.Surface.setImage(r.Surface.image(), known);
        step();
        stepNs += WallNs() - t1;
        clearNs += t1 - t0;
    }
    const double ratio = clearNs > 0 ? stepNs / clearNs : 0;
    state.counters["x_clear"] = ratio;
    g_cameraRatios[name] = ratio;
}

void BM_CameraFinished(benchmark::State& state, const char* name, bool doppler)
{
    CameraRun r(doppler);
    AgainstWallClear(state, r, name, [&] { r.Draw(*r.FrameCount() - 1); });
}
BENCHMARK_CAPTURE(BM_CameraFinished, faces, "camera finished picture", false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CameraFinished, doppler, "camera finished picture doppler", true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_CameraVelocity(benchmark::State& state)
{
    CameraRun r(false);
    r.Draw(*r.FrameCount() - 1);
    double v = 0.5;
    AgainstWallClear(state, r, "camera live velocity", [&] {
        v = v < 0.98 ? v + 0.01 : 0.5;
        if (!r.Sim.PreviewVelocity(v))
            state.SkipWithError("no preview");
    });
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
    g_cameraRatios["camera whole run"] = without > 0 ? with / without : 0;
    state.counters["x_without"] = g_cameraRatios["camera whole run"];
}
BENCHMARK(BM_CameraWholeRun)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void PrintSummary()
{
    if (g_cameraRatios.empty())
        return;
    std::printf("\nthe camera picture at 1920x1080 (wall clock, every core): goals: a frame within 2x a clear, a live\n"
                "redraw within 3x, a whole lumorra-render run within 2.5x the run without it\n");
    for (const auto& [name, ratio] : g_cameraRatios) {
        const double goal = name == "camera live velocity" ? 3 : name == "camera whole run" ? 2.5 : 2;
        std::printf("  %-32s %5.2f %s\n", name.c_str(), ratio, ratio <= goal ? "" : "(over the goal)");
    }
}
[[maybe_unused]] const bool summaryAdded = bench::AddSummary(PrintSummary);

} // namespace
