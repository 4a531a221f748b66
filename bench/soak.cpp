// Soak run: the renderer draws 20,000 frames of one run at 1920x1080 and
// encodes every hundredth one; the resident memory after the first frames and
// at the end must be the same within a small margin (no growth per frame).
#include "simulation/offscreenrun.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const long frames = argc > 1 ? std::atol(argv[1]) : 20000;
    lumorra::ParameterSet p;
    p.PictureCount = int(frames);
    p.Simultaneous = false;
    lumorra::OffscreenRun run(p, lumorra::Language::English, QSize(1920, 1080));

    long startKiB = 0;
    QByteArray encoded;
    const std::int64_t total = *run.FrameCount();
    long drawn = 0;
    for (std::int64_t k = 0; k < total; ++k) {
        run.Draw(k);
        ++drawn;
        if (drawn % 100 == 0) {
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            run.Image().save(&buffer, "PNG");
        }
        if (drawn == 200) {
            startKiB = ResidentKiB();
            std::printf("after %ld frames: %ld KiB resident\n", drawn, startKiB);
        }
    }
    const long endKiB = ResidentKiB();
    std::printf("after %ld frames: %ld KiB resident (%+ld KiB)\n", drawn, endKiB,
                endKiB - startKiB);
    // A leak of even a few bytes per frame would show as hundreds of KiB here.
    const bool flat = drawn >= frames && endKiB - startKiB < 2048;
    std::printf("%s\n", flat ? "memory flat" : "memory GREW or run too short");
    return flat ? 0 : 1;
}
