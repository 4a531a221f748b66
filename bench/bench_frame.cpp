// Cost of one animation frame at 1920x1080 against the cost of only clearing
// the surface. Each frame case reports frame/clear as the counter "x_clear";
// the goal is a frame within 2x. Every iteration clears the surface once on its
// own, timed, just before the frame, so that both halves of the ratio see the
// same load: on a shared machine the speed of memory changes by a third from
// one second to the next, and a clear measured once at start let the ratios
// swing by as much. Both are measured in thread CPU time, which other load on
// the machine disturbs less than the wall clock.

#include "kernel/canvas.h"
#include "kernel/indexedimage.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "benchshared.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <string>

using namespace lumorra;

namespace {

// CPU time of this thread, in nanoseconds.
double CpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

std::map<std::string, double> g_ratios;    // case name -> frame/clear
double g_clearSumNs = 0;                   // the clears of all cases, for the summary
double g_clears = 0;

// A run at 1920x1080 through the run model, as the renderer makes it, in the look its options give.
struct FullHd : OffscreenRun {
    explicit FullHd(const QStringList& extra)
        : OffscreenRun(RenderParameters(ParseRenderArguments(extra)), Language::English, QSize(1920, 1080),
                       ParseRenderArguments(extra).look) {}
    // The next frame of the run, starting again after its last one.
    void Next()
    {
        const std::int64_t k = (Sim.ShownFrame() + 1) % *FrameCount();
        Draw(k);
    }
    void DrawLast() { Draw(*FrameCount() - 1); }
};

// A fill of the whole surface in colour: the canvas is made to forget what it
// knew of its picture, or it would paint only what was drawn since the last fill.
void ClearWhole(Canvas& surface, QRgb colour = qRgb(0, 0, 0))
{
    surface.setImage(surface.image());
    surface.brushColor = FromQRgb(colour);
    surface.fillRect(0, 0, surface.width(), surface.height());
    benchmark::DoNotOptimize(surface.image().constBits());
}

// Runs step once an iteration, each after a timed clear of the whole surface,
// and records step's time over the clear's as the case's ratio. The canvas is
// then told what it knew before, so that the step's own clear paints over
// what the frame before it drew, as in a run (the clear left the background
// there, so the claim still holds).
template <class Step>
void AgainstClear(benchmark::State& state, FullHd& r, const std::string& name, Step step)
{
    double clearNs = 0, stepNs = 0;
    for (auto _ : state) {
        const std::optional<Canvas::Plain> known = r.Surface.plain();
        const double t0 = CpuNs();
        ClearWhole(r.Surface, known ? known->background : qRgb(0, 0, 0));
        const double t1 = CpuNs();
        r.Surface.setImage(r.Surface.image(), known);
        step();
        stepNs += CpuNs() - t1;
        clearNs += t1 - t0;
    }
    const double ratio = clearNs > 0 ? stepNs / clearNs : 0;
    state.counters["x_clear"] = ratio;
    state.counters["clear_us"] = clearNs / double(state.iterations()) / 1000;
    g_ratios[name] = ratio;
    g_clearSumNs += clearNs;
    g_clears += double(state.iterations());
}

void BM_Clear(benchmark::State& state)
{
    FullHd r({});
    for (auto _ : state)
        ClearWhole(r.Surface);
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);

// One frame after the other of a whole run, starting again at its end, so the
// time is the mean over all frames of a run (the last one included).
void BM_Frame(benchmark::State& state, const char* name, bool forward, bool block, int rays)
{
    FullHd r({"--simultaneous", "n", "--forward", forward ? "j" : "n", "--object", block ? "q" : "s", "--rays",
              QString::number(rays)});
    AgainstClear(state, r, name, [&] { r.Next(); });
    state.counters["frames_per_run"] = double(*r.FrameCount());
}
BENCHMARK_CAPTURE(BM_Frame, forward_stick_13, "frame forward_stick_13", true, false, 13)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, forward_stick_29, "frame forward_stick_29", true, false, 29)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, forward_block_13, "frame forward_block_13", true, true, 13)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, forward_block_29, "frame forward_block_29", true, true, 29)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, backward_stick_13, "frame backward_stick_13", false, false, 13)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, backward_stick_29, "frame backward_stick_29", false, false, 29)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, backward_block_13, "frame backward_block_13", false, true, 13)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, backward_block_29, "frame backward_block_29", false, true, 29)->Unit(benchmark::kMicrosecond);

// The finished picture of a forward run alone: rays, contours, camera and axes
// (drawn twice over for a block).
void BM_FinishedPicture(benchmark::State& state, const char* name, bool block)
{
    FullHd r({"--simultaneous", "n", "--object", block ? "q" : "s", "--rays", "29"});
    AgainstClear(state, r, name, [&] { r.DrawLast(); });
}
BENCHMARK_CAPTURE(BM_FinishedPicture, stick_29, "finished picture stick_29", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FinishedPicture, block_29, "finished picture block_29", true)->Unit(benchmark::kMicrosecond);

// Every view on: the space-time diagram, the measurements and the legend over
// the frames of a block's run, and its finished picture with the comparison
// (goal: within 2x, as a frame without them).
void BM_AllViews(benchmark::State& state, const char* name, bool finished)
{
    FullHd r({"--simultaneous", "n", "--object", "q", "--relativistic", "j", "--rays", "29"});
    ExtraViews views;
    views.spaceTime = views.measure = views.legend = true;
    r.Sim.SetViews(views);
    r.Sim.SetCompareOutline(true);
    AgainstClear(state, r, name, [&] { finished ? r.DrawLast() : r.Next(); });
}
BENCHMARK_CAPTURE(BM_AllViews, frames, "all views frame block_29", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AllViews, finished, "all views finished block_29", true)->Unit(benchmark::kMicrosecond);

// Today's styles: every frame antialiased, texts in the sans face with
// their halo, over a block's run with every view on and over its finished
// picture (goal: within 3x).
void BM_Style(benchmark::State& state, const char* name, const char* style, bool finished)
{
    FullHd r({"--simultaneous", "n", "--object", "q", "--relativistic", "j", "--rays", "29", "--style", style});
    ExtraViews views;
    views.spaceTime = views.measure = views.legend = true;
    r.Sim.SetViews(views);
    AgainstClear(state, r, name, [&] { finished ? r.DrawLast() : r.Next(); });
}
BENCHMARK_CAPTURE(BM_Style, modern_frames, "style modern frame block_29", "modern", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Style, modern_finished, "style modern finished block_29", "modern", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Style, light_frames, "style light frame block_29", "light", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Style, light_finished, "style light finished block_29", "light", true)->Unit(benchmark::kMicrosecond);

// One live redraw while the parameter form's velocity slider is dragged: the
// ended run prepared again at another velocity and its finished picture drawn,
// without starting the run again (goal: within 1.5x).
void BM_VelocityPreview(benchmark::State& state, const char* name, bool block)
{
    FullHd r({"--simultaneous", "n", "--object", block ? "q" : "s", "--rays", "29"});
    r.DrawLast();
    double v = 0.5;
    AgainstClear(state, r, name, [&] {
        v = v < 0.98 ? v + 0.01 : 0.5;
        if (!r.Sim.PreviewVelocity(v))
            state.SkipWithError("no preview");
    });
}
BENCHMARK_CAPTURE(BM_VelocityPreview, stick_29, "live velocity stick_29", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VelocityPreview, block_29, "live velocity block_29", true)->Unit(benchmark::kMicrosecond);

// What writing a frame costs on top of drawing it (not part of the 2x goal):
// as the renderer writes it (with a colour table) and as plain RGB.
void BM_EncodePng(benchmark::State& state, bool indexed)
{
    FullHd r({"--simultaneous", "n"});
    r.DrawLast();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.write(indexed ? ToIndexed8(r.Image()) : r.Image());
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK_CAPTURE(BM_EncodePng, indexed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodePng, rgb, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], lumorra::bench::PeakRssFlag) == 0)
        return lumorra::bench::RunForPeakRss(argv + 2);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_clears > 0)
        std::printf("\nclear of 1920x1080 beside the frames: %.1f us on average; goals: a frame within 2x, a live "
                    "redraw within 1.5x, a frame of the modern or light style within 3x\n",
                    g_clearSumNs / g_clears / 1000);
    for (const auto& [name, ratio] : g_ratios) {
        const double goal = name.rfind("live", 0) == 0 ? 1.5 : name.rfind("style", 0) == 0 ? 3 : 2;
        std::printf("  %-32s time/clear = %5.2f %s\n", name.c_str(), ratio, ratio <= goal ? "" : "(over the goal)");
    }
    for (const auto& part : lumorra::bench::SummaryParts())
        part();
    return 0;
}
