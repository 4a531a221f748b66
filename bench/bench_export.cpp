// Exporting the real default run (101 frames at 1920x1080, as
// `lumorra-render --simultaneous n` draws it) as one animation file. All
// figures are ratios within one run (medians of three rounds), wall clock,
// since the encoders use every core.
// BM_Export, inside this process:
//   <format>/png        ExportRun's time over drawing and saving the PNGs
//                       (goals: GIF 1.2, MP4 1.5, WebM 3); gif size/png size
//                       against the PNGs' total (goal 0.5).
//   overlap <format>    ExportRun (drawing and encoding on two threads) over
//                       drawing alone plus encoding alone; encoding alone
//                       counts only the time inside AddFrame and Finish.
// BM_ExportColour exports the same run as 4:2:0 and as 4:4:4 video, decodes the
// last frame with FFmpeg and compares it with the finished picture: 4:4:4
// must keep every pixel (goal: 0 off); 4:2:0 shows how far thin rays pale.
// BM_ExportProcesses runs whole processes, as a user would: lumorra-render
// writing the PNG frames, the GIF, the MP4 and the WebM, and Debian's ffmpeg
// encoding the same frames, ready as raw video on its stdin, with the same
// settings. Goals: GIF / PNG frames at most 0.3; MP4 / ffmpeg at most 0.85;
// WebM's peak memory at most ffmpeg's; peak memory (ru_maxrss) of PNG, GIF
// and MP4 under 200 MB; how many cores the PNG frames keep busy.

#include "export/animation.h"
#include "export/export.h"
#include "export/framefiles.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "animationprobe.h"
#include "benchshared.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QFile>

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

// Every frame drawn and saved as lumorra-render saves it (compressed on a
// second thread).
Written WritePngs(const ParameterSet& p, const QString& dir)
{
    const auto start = Clock::now();
    ExportTargets targets;
    targets.frameFolder = dir;
    ExportRun(p, Language::English, FullHd, targets, {});
    return {Seconds(Clock::now() - start), BytesIn(dir)};
}

// The same, each frame compressed on the drawing thread before the next is drawn.
double WritePngsInOneThread(const ParameterSet& p, const QString& dir)
{
    const auto start = Clock::now();
    OffscreenRun run(p, Language::English, FullHd);
    for (std::int64_t k = 0; k < *run.FrameCount(); ++k) {
        run.Draw(k);
        SaveFrame(run.Image(), QDir(dir).filePath(FrameFileName(k + 1, QStringLiteral("png"))), QStringLiteral("png"));
    }
    return Seconds(Clock::now() - start);
}

double DrawAlone(const ParameterSet& p)
{
    const auto start = Clock::now();
    OffscreenRun run(p, Language::English, FullHd);
    for (std::int64_t k = 0; k < *run.FrameCount(); ++k)
        run.Draw(k);
    benchmark::DoNotOptimize(run.Image().constBits());
    return Seconds(Clock::now() - start);
}

double EncodeAlone(const ParameterSet& p, const QString& path)
{
    OffscreenRun run(p, Language::English, FullHd);
    const int frameMs = AnimationFrameMs(0);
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
    ExportTargets targets;
    targets.animation = path;
    if (!ExportRun(p, Language::English, FullHd, targets, {}).completed)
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
    g_figures["frames"] = double(*OffscreenRun(p, Language::English, FullHd).FrameCount());
    std::map<std::string, std::vector<double>> rounds;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            for (const char* format : Formats) {
                QTemporaryDir dir;
                QDir(dir.path()).mkdir("png");
                const Written png = WritePngs(p, dir.filePath("png"));
                QDir(dir.path()).mkdir("png1");
                rounds["png_two_threads_speedup"].push_back(WritePngsInOneThread(p, dir.filePath("png1")) / png.seconds);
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
    OffscreenRun run(p, Language::English, FullHd);
    run.Draw(*run.FrameCount() - 1);
    const QImage finished = run.Image().convertToFormat(QImage::Format_RGB32);
    for (auto _ : state) {
        for (const char* format : {"mp4", "webm"}) {
            for (const bool rgb : {false, true}) {
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("run.%1").arg(format));
                ExportOptions options;
                options.animation.chroma = rgb ? AnimationOptions::Chroma::Rgb444 : AnimationOptions::Chroma::Yuv420;
                ExportTargets targets;
                targets.animation = path;
                if (!ExportRun(p, Language::English, FullHd, targets, options).completed) {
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
// going to fd (-1: /dev/null), stdin from the file input (empty: inherited);
// returns its pid, or -1.
pid_t Spawn(char* const* argv, int fd, const char* input = nullptr)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (fd >= 0)
        posix_spawn_file_actions_adddup2(&files, fd, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    if (input && *input)
        posix_spawn_file_actions_addopen(&files, 0, input, O_RDONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}

// A whole process as a user runs it: wall clock, CPU time (user + system) and
// peak resident memory; -1 each when it did not end well.
struct ProcessRun {
    double wall = -1, cpu = -1, peakMB = -1;
};

// Runs programAndArgs (stdin from input, when given) through a fresh, small
// lumorra-bench (see benchshared.h), which reports its figures.
ProcessRun RunProcess(const std::vector<std::string>& programAndArgs, const std::string& input = {})
{
    std::vector<std::string> words{"/proc/self/exe", bench::PeakRssFlag};
    words.insert(words.end(), programAndArgs.begin(), programAndArgs.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = Spawn(argv.data(), fds[1], input.c_str());
    close(fds[1]);
    std::string answer;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    double kB = 0;
    ProcessRun run;
    if (std::sscanf(answer.c_str(), "%lf %lf %lf", &kB, &run.wall, &run.cpu) != 3 || kB <= 0)
        return {};
    run.peakMB = kB / 1024;
    return run;
}

const char* const Ffmpeg = "/usr/bin/ffmpeg";

// ffmpeg encoding raw frames from stdin (BGRA, as drawn) with the writers'
// settings: the same conversion to limited-range BT.709 4:2:0, the same
// encoder options and threads.
std::vector<std::string> FfmpegEncode(const std::string& format, const std::string& out, int frameMs)
{
    std::vector<std::string> args{Ffmpeg, "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra",
                                  "-video_size", "1920x1080", "-framerate", std::to_string(1000 / frameMs), "-i",
                                  "pipe:0", "-vf",
                                  "scale=flags=bilinear+accurate_rnd:out_color_matrix=bt709:out_range=tv,format=yuv420p",
                                  "-threads", std::to_string(QThread::idealThreadCount())};
    if (format == "mp4")
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency", "-x264-params",
                                 "sliced-threads=0", "-crf", "18"});
    else
        args.insert(args.end(), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "7", "-crf", "30", "-b:v",
                                 "0", "-row-mt", "1", "-lag-in-frames", "0"});
    args.push_back(out);
    return args;
}

void BM_ExportProcesses(benchmark::State& state)
{
    // Rounds of whole processes, the two of each pair run one after the
    // other, so that a change in the machine's load hits both; each ratio is
    // the median of the pairs' ratios.
    constexpr int Rounds = 3;
    const ParameterSet p = DefaultRun();
    const int frameMs = AnimationFrameMs(0);
    const bool haveFfmpeg = QFileInfo(QString::fromLatin1(Ffmpeg)).isExecutable();
    QTemporaryDir dir;
    // The run's frames, ready as raw video for ffmpeg.
    const std::string raw = dir.filePath("frames.raw").toStdString();
    if (haveFfmpeg) {
        QFile file(QString::fromStdString(raw));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the raw frames");
            return;
        }
        OffscreenRun run(p, Language::English, FullHd);
        const auto write = [&](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                file.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4);
        };
        for (std::int64_t k = 0; k < *run.FrameCount(); ++k) {
            run.Draw(k);
            write(run.Image());
        }
        // The video holds the finished picture (2 s: 50 frames of 40 ms in
        // all), and so must the frames ffmpeg gets, or it encodes fewer.
        for (int k = 1; k < AnimationOptions{}.holdMs / frameMs; ++k)
            write(run.Image());
    }
    const auto render = [&](std::vector<std::string> more) {
        std::vector<std::string> args{LUMORRA_RENDER_PATH, "--simultaneous", "n", "--size", "1920x1080"};
        args.insert(args.end(), more.begin(), more.end());
        return RunProcess(args);
    };
    std::map<std::string, std::vector<double>> rounds;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            const ProcessRun png = render({"--out", dir.filePath("png").toStdString()});
            rounds["png_process_s"].push_back(png.wall);
            rounds["png_cores_busy"].push_back(png.cpu / png.wall);
            rounds["png_peak_MB"].push_back(png.peakMB);
            for (const char* format : Formats) {
                const std::string f(format);
                const ProcessRun exported = render({"--animation", dir.filePath(QStringLiteral("run.%1").arg(format)).toStdString()});
                if (exported.wall <= 0) {
                    state.SkipWithError("lumorra-render failed");
                    return;
                }
                rounds[f + "_process_x_png"].push_back(exported.wall / png.wall);
                rounds[f + "_peak_MB"].push_back(exported.peakMB);
                if (f == "gif" || !haveFfmpeg)
                    continue;
                const ProcessRun ffmpeg =
                    RunProcess(FfmpegEncode(f, dir.filePath(QStringLiteral("ffmpeg.%1").arg(format)).toStdString(), frameMs), raw);
                if (ffmpeg.wall <= 0) {
                    state.SkipWithError("ffmpeg failed");
                    return;
                }
                rounds[f + "_x_ffmpeg"].push_back(exported.wall / ffmpeg.wall);
                rounds[f + "_peak_x_ffmpeg"].push_back(exported.peakMB / ffmpeg.peakMB);
                rounds[f + "_ffmpeg_peak_MB"].push_back(ffmpeg.peakMB);
            }
        }
    }
    for (const auto& [name, values] : rounds) {
        g_figures[name] = Median(values);
        state.counters[name] = g_figures[name];
    }
}
BENCHMARK(BM_ExportProcesses)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void PrintSummary()
{
    if (g_figures.empty())
        return;
    const auto line = [](const std::string& what, const std::string& key, const char* relation, double goal) {
        const auto found = g_figures.find(key);
        if (found == g_figures.end())
            return;
        const double v = found->second;
        const bool below = relation[1] == 0;   // "<" rather than "<="
        const bool met = v >= 0 && (below ? v < goal : v <= goal);
        std::printf("  %-52s %7.3f   %s %-5g %s\n", what.c_str(), v, relation, goal, met ? "" : "(over the goal)");
    };
    const auto info = [](const std::string& what, const std::string& key) {
        const auto found = g_figures.find(key);
        if (found != g_figures.end())
            std::printf("  %-52s %7.3f\n", what.c_str(), found->second);
    };
    std::printf("\nexport of the default run at 1920x1080 (lumorra-render --simultaneous n), timed inside the process,\n"
                "against drawing and saving its PNG frames there:\n");
    info("png frames: one thread / two threads, time", "png_two_threads_speedup");
    line("gif / png time", "gif_x_png", "<=", 1.2);
    line("gif size / png size", "gif_size_x_png", "<=", 0.5);
    line("mp4 / png time", "mp4_x_png", "<=", 1.5);
    line("webm / png time", "webm_x_png", "<=", 3);
    for (const char* format : Formats)
        info(std::string("overlap ") + format + ": export / (draw + encode)", std::string(format) + "_overlap");
    std::printf("the same as whole processes (lumorra-render, ffmpeg %s):\n",
                QFileInfo(QString::fromLatin1(Ffmpeg)).isExecutable() ? "from Debian" : "missing: make bench installs it");
    line("gif / png frames, time", "gif_process_x_png", "<=", 0.3);
    info("mp4 / png frames, time", "mp4_process_x_png");
    info("webm / png frames, time", "webm_process_x_png");
    line("mp4 / ffmpeg encoding the ready frames, time", "mp4_x_ffmpeg", "<=", 0.85);
    info("webm / ffmpeg encoding the ready frames, time", "webm_x_ffmpeg");
    line("webm / ffmpeg encoding the ready frames, peak memory", "webm_peak_x_ffmpeg", "<=", 1);
    info("png frames: cores busy (CPU time / wall time)", "png_cores_busy");
    for (const char* format : {"png", "gif", "mp4"})
        line(std::string("peak memory of lumorra-render, ") + format + " (MB)", std::string(format) + "_peak_MB", "<", 200);
    info("peak memory of lumorra-render, webm (MB)", "webm_peak_MB");
    info("peak memory of ffmpeg, webm (MB)", "webm_ffmpeg_peak_MB");
    for (const char* format : {"mp4", "webm"}) {
        const std::string f(format);
        line(f + " 4:4:4, finished picture: pixels off", f + "_444_pixels_off", "<=", 0);
        const auto found = g_figures.find(f + "_420_worst_channel");
        if (found != g_figures.end())
            std::printf("  %-52s %7.0f   (pixels off: %.0f)\n", (f + " 4:2:0, worst channel error").c_str(), found->second,
                        g_figures[f + "_420_pixels_off"]);
    }
}
[[maybe_unused]] const bool summaryAdded = bench::AddSummary(PrintSummary);

} // namespace

int lumorra::bench::RunForPeakRss(char** programAndArgs)
{
    const auto start = std::chrono::steady_clock::now();
    // stdin is passed on as it came.
    const pid_t pid = Spawn(programAndArgs, -1);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("-1\n");
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // kB, then seconds of wall clock and of CPU.
    std::printf("%ld %.6f %.6f\n", usage.ru_maxrss, wall, seconds(usage.ru_utime) + seconds(usage.ru_stime));
    return 0;
}
