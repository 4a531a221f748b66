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
// BM_ExportMemory runs lumorra-render for each format, as a user would, and
// reads the whole process's peak resident memory (ru_maxrss) from wait4
// (goal: under 200 MB); the PNG frames alone for comparison.

#include "render/render.h"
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
        std::printf("  %-44s %7.2f   %s %-5g %s\n", what, v, relation, goal, met ? "" : "(over the goal)");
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
