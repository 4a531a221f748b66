// Exporting the real default run (101 frames at 1920x1080, as
// `lumorra-render --simultaneous n` draws it) as one animation file, against
// writing its frames as lumorra-render does (draw, then SaveFrame: indexed
// PNGs). All figures are ratios within one run (medians of three rounds), wall
// clock, since the video encoders use every core:
//   <format>/png        ExportRun's time over drawing and saving the PNGs
//                       (goals: GIF 1.2, MP4 1.5, WebM 3); gif size/png size
//                       against the PNGs' total (goal 0.5).
//   overlap <format>    ExportRun (drawing and encoding on two threads) over
//                       drawing alone plus encoding alone (goal 0.75 on two
//                       cores). Encoding alone feeds a sequential writer one
//                       freshly drawn frame at a time and counts only the time
//                       inside AddFrame and Finish; a video encoder's own
//                       threads may go on working while the next frame is
//                       drawn, which makes that sum smaller and the ratio
//                       larger, never kinder. The ratio cannot fall below
//                       encode / (draw + encode), and a frame of this run
//                       draws in about 1 ms against several ms of encoding.
// BM_ExportColour exports the same run as 4:2:0 and as 4:4:4 video, decodes the
// last frame with FFmpeg and compares it with the finished picture: 4:4:4
// must keep every pixel (goal: 0 off); 4:2:0 shows how far thin rays pale.
// BM_ExportMemory runs lumorra-render for each format, as a user would, and
// reads the whole process's peak resident memory (ru_maxrss) from wait4
// (goal: under 200 MB); the PNG frames alone for comparison.

#include "render/render.h"
#include "animationprobe.h"
#include "benchshared.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern char** environ;

using namespace lumorra;

namespace {

const QSize FullHd(1920, 1080);
const char* const Formats[] = {"gif", "mp4", "webm"};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

ParameterSet DefaultRun() { return RenderParameters(ParseRenderArguments({"--simultaneous", "n"})); }

std::map<std::string, double> g_figures;   // filled by the benchmarks, read by the summary

struct Written {
    double seconds = 0;
    qint64 bytes = 0;
};

qint64 BytesIn(const QString& dir)
{
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files))
        bytes += f.size();
    return bytes;
}

// Every frame drawn and saved as lumorra-render saves it.
Written WritePngs(const ParameterSet& p, const QString& dir)
{
    const auto start = Clock::now();
    OffscreenRun run(p, 2, FullHd);
    for (std::int64_t k = 0; k < *run.FrameCount(); ++k) {
        run.Draw(k);
        SaveFrame(run.Image(), QDir(dir).filePath(FrameFileName(k + 1, QStringLiteral("png"))), QStringLiteral("png"));
    }
    return {Seconds(Clock::now() - start), BytesIn(dir)};
}

double DrawAlone(const ParameterSet& p)
{
    const auto start = Clock::now();
    OffscreenRun run(p, 2, FullHd);
    for (std::int64_t k = 0; k < *run.FrameCount(); ++k)
        run.Draw(k);
    benchmark::DoNotOptimize(run.Image().constBits());
    return Seconds(Clock::now() - start);
}

double EncodeAlone(const ParameterSet& p, const QString& path)
{
    OffscreenRun run(p, 2, FullHd);
    const int frameMs = AnimationFrameMs(p.PauseMs, 0);
    Clock::duration spent{};
    auto start = Clock::now();
    const std::unique_ptr<AnimationWriter> writer = OpenAnimationWriter(path, FullHd, {});
    spent += Clock::now() - start;
    for (std::int64_t k = 0; k < *run.FrameCount(); ++k) {
        run.Draw(k);
        start = Clock::now();
        writer->AddFrame(run.Image(), frameMs);
        spent += Clock::now() - start;
    }
    start = Clock::now();
    writer->Finish();
    spent += Clock::now() - start;
    return Seconds(spent);
}

Written Export(const ParameterSet& p, const QString& path)
{
    const auto start = Clock::now();
    if (!ExportRun(p, 2, FullHd, path, {}))
        return {};
    return {Seconds(Clock::now() - start), QFileInfo(path).size()};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_Export(benchmark::State& state)
{
    // Each figure is the median of Rounds rounds; within a round every
    // format's PNG files and drawing are measured again just before it, so
    // that other load on the machine disturbs the ratios less.
    constexpr int Rounds = 3;
    const ParameterSet p = DefaultRun();
    g_figures["frames"] = double(*OffscreenRun(p, 2, FullHd).FrameCount());
    std::map<std::string, std::vector<double>> rounds;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            for (const char* format : Formats) {
                QTemporaryDir dir;
                QDir(dir.path()).mkdir("png");
                const Written png = WritePngs(p, dir.filePath("png"));
                const double draw = DrawAlone(p);
                const QString name(format);
                const double encode = EncodeAlone(p, dir.filePath("alone." + name));
                const Written exported = Export(p, dir.filePath("run." + name));
                if (exported.seconds <= 0) {
                    state.SkipWithError("the export stopped");
                    return;
                }
                const std::string f(format);
                rounds[f + "_x_png"].push_back(exported.seconds / png.seconds);
                rounds[f + "_overlap"].push_back(exported.seconds / (draw + encode));
                rounds[f + "_s"].push_back(exported.seconds);
                rounds[f + "_draw_s"].push_back(draw);
                rounds[f + "_encode_s"].push_back(encode);
                rounds[f + "_png_s"].push_back(png.seconds);
                g_figures[f + "_kB"] = double(exported.bytes) / 1000;
                if (f == "gif")
                    g_figures["gif_size_x_png"] = double(exported.bytes) / double(png.bytes);
                g_figures["png_kB"] = double(png.bytes) / 1000;
            }
        }
    }
    for (const auto& [name, values] : rounds)
        g_figures[name] = Median(values);
    for (const auto& [name, value] : g_figures)
        if (name.find("peak") == std::string::npos)
            state.counters[name] = value;
}
BENCHMARK(BM_Export)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ExportColour(benchmark::State& state)
{
    const ParameterSet p = DefaultRun();
    OffscreenRun run(p, 2, FullHd);
    run.Draw(*run.FrameCount() - 1);
    const QImage finished = run.Image().convertToFormat(QImage::Format_RGB32);
    for (auto _ : state) {
        for (const char* format : {"mp4", "webm"}) {
            for (const bool rgb : {false, true}) {
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("run.%1").arg(format));
                ExportOptions options;
                options.animation.chroma = rgb ? AnimationOptions::Chroma::Rgb444 : AnimationOptions::Chroma::Yuv420;
                if (!ExportRun(p, 2, FullHd, path, options)) {
                    state.SkipWithError("the export stopped");
                    return;
                }
                const QImage last = probe::ProbeVideo(path).last;
                if (last.size() != finished.size()) {
                    state.SkipWithError("the video's last frame could not be read");
                    return;
                }
                // Pixels off at all, and the worst channel's error among them.
                double off = 0;
                int worst = 0;
                for (int y = 0; y < last.height(); ++y) {
                    const auto* a = reinterpret_cast<const QRgb*>(last.constScanLine(y));
                    const auto* b = reinterpret_cast<const QRgb*>(finished.constScanLine(y));
                    for (int x = 0; x < last.width(); ++x) {
                        const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                                std::abs(qBlue(a[x]) - qBlue(b[x]))});
                        off += d > 0;
                        worst = std::max(worst, d);
                    }
                }
                const std::string name = std::string(format) + (rgb ? "_444" : "_420");
                g_figures[name + "_pixels_off"] = off;
                g_figures[name + "_worst_channel"] = worst;
                state.counters[name + "_pixels_off"] = off;
                state.counters[name + "_worst_channel"] = worst;
            }
        }
    }
}
BENCHMARK(BM_ExportColour)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Starts program with its arguments (argv style, null-terminated), stdout
// going to fd; returns its pid, or -1.
pid_t Spawn(char* const* argv, int fd)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (fd >= 0)
        posix_spawn_file_actions_adddup2(&files, fd, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}

// The peak resident memory of a whole lumorra-render process run with args,
// in MB; -1 when it did not end well. Measured through a fresh, small
// lumorra-bench (see benchshared.h).
double PeakMB(const std::vector<std::string>& args)
{
    std::vector<std::string> words{"/proc/self/exe", bench::PeakRssFlag, LUMORRA_RENDER_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = Spawn(argv.data(), fds[1]);
    close(fds[1]);
    std::string answer;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const double kB = std::atof(answer.c_str());
    return kB > 0 ? kB / 1024 : -1;
}

void BM_ExportMemory(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const std::vector<std::string> run{"--simultaneous", "n", "--size", "1920x1080"};
        std::vector<std::string> png = run;
        png.insert(png.end(), {"--out", dir.filePath("png").toStdString()});
        g_figures["png_peak_MB"] = PeakMB(png);
        for (const char* format : Formats) {
            std::vector<std::string> args = run;
            args.insert(args.end(), {"--animation", dir.filePath(QStringLiteral("run.%1").arg(format)).toStdString()});
            g_figures[std::string(format) + "_peak_MB"] = PeakMB(args);
        }
    }
    for (const char* name : {"png_peak_MB", "gif_peak_MB", "mp4_peak_MB", "webm_peak_MB"})
        state.counters[name] = g_figures[name];
}
BENCHMARK(BM_ExportMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void PrintSummary()
{
    if (g_figures.empty())
        return;
    const auto line = [](const char* what, const std::string& key, const char* relation, double goal, bool below) {
        const auto found = g_figures.find(key);
        if (found == g_figures.end())
            return;
        const double v = found->second;
        const bool met = v >= 0 && (below ? v < goal : v <= goal);
        std::printf("  %-44s %7.3f   %s %-5g %s\n", what, v, relation, goal, met ? "" : "(over the goal)");
    };
    std::printf("\nexport of the default run at 1920x1080 (lumorra-render --simultaneous n) against its PNG frames:\n");
    line("gif / png time", "gif_x_png", "<=", 1.2, false);
    line("gif size / png size", "gif_size_x_png", "<=", 0.5, false);
    line("mp4 / png time", "mp4_x_png", "<=", 1.5, false);
    line("webm / png time", "webm_x_png", "<=", 3, false);
    for (const char* format : Formats) {
        const std::string f(format);
        line(("overlap " + f + ": export / (draw + encode)").c_str(), f + "_overlap", "<=", 0.75, false);
    }
    for (const char* format : {"png", "gif", "mp4", "webm"}) {
        const std::string f(format);
        line(("peak memory of lumorra-render, " + f + " (MB)").c_str(), f + "_peak_MB", "<", 200, true);
    }
    for (const char* format : {"mp4", "webm"}) {
        const std::string f(format);
        line((f + " 4:4:4, finished picture: pixels off").c_str(), f + "_444_pixels_off", "<=", 0, false);
        const auto found = g_figures.find(f + "_420_worst_channel");
        if (found != g_figures.end())
            std::printf("  %-44s %7.0f   (pixels off: %.0f)\n", (f + " 4:2:0, worst channel error").c_str(), found->second,
                        g_figures[f + "_420_pixels_off"]);
    }
}
[[maybe_unused]] const bool summaryAdded = bench::AddSummary(PrintSummary);

} // namespace

int lumorra::bench::RunForPeakRss(char** programAndArgs)
{
    const pid_t pid = Spawn(programAndArgs, -1);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("-1\n");
        return 1;
    }
    std::printf("%ld\n", usage.ru_maxrss);   // kB
    return 0;
}
