// Exporting a run as one animation file against writing its frames as indexed
// PNG files (what lumorra-render does): 101 frames at 1920x1080, black with
// thin yellow and red rays and a few moving dots, written as PNG files, GIF,
// MP4 and WebM in one run. The counters are ratios within that run:
// gif_x_png, mp4_x_png, webm_x_png (time) and gif_size_x_png (bytes); goals
// are MP4 within 1.5x and WebM within 3x; mp4_444 and webm_444 are the same
// in 4:4:4. Times are wall clock, since the video encoders use every core;
// drawing the frames is left out. png_s is the mean time of the PNG files.
//
// BM_ExportMemory (run first) writes each format through ThreadedAnimationWriter,
// as the program does, and reports the process's peak resident memory during
// that export (*_peak_MB) and how much that is above the memory at its start
// (*_added_MB).

#include "render/animation.h"
#include "render/render.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

using namespace lumorra;

namespace {

constexpr int Frames = 101;
constexpr int FrameMs = 40;
const QSize FullHd(1920, 1080);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Frame k of a run: the object (a red line) moves to the right; every few
// frames a ray leaves its current position and grows towards the camera, as
// light does in a run; dots mark the object's ends and the camera.
void DrawFrame(QImage& image, int k)
{
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPointF camera(960, 1000);
    const auto objectX = [](int frame) { return 200 + 14.0 * frame; };
    p.setPen(QPen(QColor(255, 255, 0), 1));
    for (int emitted = 0; emitted <= k; emitted += 4) {
        const QPointF start(objectX(emitted), 200);
        const double reach = std::min(1.0, (k - emitted) / 30.0);
        p.drawLine(start, start + (camera - start) * reach);
    }
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawLine(QPointF(objectX(k) - 150, 200), QPointF(objectX(k) + 150, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 255, 255));
    p.drawEllipse(QPointF(objectX(k) - 150, 200), 3, 3);
    p.drawEllipse(QPointF(objectX(k) + 150, 200), 3, 3);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(camera, 6, 6);
}

// VmRSS or VmHWM of this process, in MB.
double StatusMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Peak resident memory while path is exported through the threaded writer;
// before is the resident memory at its start.
double ExportPeakMB(const QString& path, double& before)
{
    malloc_trim(0);   // what earlier work freed goes back, so it cannot hide this export's memory
    QFile clear(QStringLiteral("/proc/self/clear_refs"));   // "5" resets VmHWM to VmRSS
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    before = StatusMB("VmRSS:");
    ThreadedAnimationWriter writer(OpenAnimationWriter(path, FullHd, {}));
    QImage image(FullHd, QImage::Format_RGB32);
    for (int k = 0; k < Frames; ++k) {
        DrawFrame(image, k);
        writer.AddFrame(image, FrameMs);
    }
    writer.Finish();
    return StatusMB("VmHWM:");
}

void BM_ExportMemory(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        for (const char* format : {"gif", "mp4", "webm"}) {
            double before = 0;
            const double peak = ExportPeakMB(dir.filePath(QStringLiteral("run.") + format), before);
            state.counters[std::string(format) + "_peak_MB"] = peak;
            state.counters[std::string(format) + "_added_MB"] = peak - before;
        }
    }
}
BENCHMARK(BM_ExportMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Wall time of write() over all frames plus finish(), drawing left out.
double TimeWriting(const std::function<void(const QImage&, int)>& write, const std::function<void()>& finish)
{
    QImage image(FullHd, QImage::Format_RGB32);
    Clock::duration spent{};
    for (int k = 0; k < Frames; ++k) {
        DrawFrame(image, k);
        const auto start = Clock::now();
        write(image, k);
        spent += Clock::now() - start;
    }
    const auto start = Clock::now();
    finish();
    spent += Clock::now() - start;
    return Seconds(spent);
}

struct Export {
    double seconds = 0;
    qint64 bytes = 0;
};

Export WritePngs(const QString& dir)
{
    Export e;
    e.seconds = TimeWriting(
        [&](const QImage& image, int k) { SaveFrame(image, dir + '/' + FrameFileName(k, "png"), "png"); }, [] {});
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files))
        e.bytes += f.size();
    return e;
}

Export WriteAnimation(const QString& path, const AnimationOptions& options)
{
    std::unique_ptr<AnimationWriter> writer = OpenAnimationWriter(path, FullHd, options);
    Export e;
    e.seconds = TimeWriting([&](const QImage& image, int) { writer->AddFrame(image, FrameMs); },
                            [&] { writer->Finish(); });
    e.bytes = QFileInfo(path).size();
    return e;
}

void BM_Export(benchmark::State& state)
{
    AnimationOptions full;
    full.chroma = AnimationOptions::Chroma::Yuv444;
    const std::pair<const char*, AnimationOptions> formats[] = {
        {"gif", {}}, {"mp4", {}}, {"webm", {}}, {"mp4_444", full}, {"webm_444", full}};
    for (auto _ : state) {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("png");
        double pngSeconds = 0;
        for (const auto& [name, options] : formats) {
            // The PNG files are written again just before each format, so
            // that a machine shared with other work disturbs the ratio less.
            const Export png = WritePngs(dir.filePath("png"));
            const QString file = dir.filePath(QStringLiteral("run_%1.%2").arg(name, QString(name).section('_', 0, 0)));
            const Export animation = WriteAnimation(file, options);
            const std::string key(name);
            state.counters[key + "_x_png"] = animation.seconds / png.seconds;
            state.counters[key + "_kB"] = double(animation.bytes) / 1000;
            if (key == "gif")
                state.counters["gif_size_x_png"] = double(animation.bytes) / double(png.bytes);
            state.counters["png_kB"] = double(png.bytes) / 1000;
            pngSeconds += png.seconds;
        }
        state.counters["png_s"] = pngSeconds / std::size(formats);
    }
}
BENCHMARK(BM_Export)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
