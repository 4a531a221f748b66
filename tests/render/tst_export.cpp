// lumorra-render --animation: the real program writes a run as GIF, MP4 or
// WebM, read back with Qt's GIF reader and FFmpeg's demuxer; which files it
// writes beside it; the options it refuses and the targets it cannot write,
// leaving nothing behind; an interrupt in the middle; the progress bar.
// ExportRun itself: frame files compressed on a second thread come out as
// the frames saved one by one; a stop midway leaves complete frames, in
// order, and no animation.

#include "export/export.h"
#include "export/framefiles.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "../export/animationprobe.h"
#include "runrender.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace lumorra;

namespace {

// Every frame of this run differs from the one before (checked where it matters).
const QStringList SmallRun{"--size", "320x240", "--simultaneous", "n", "--pictures", "12"};

QStringList EntriesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList FrameNames(std::int64_t from, std::int64_t to, const QString& format)
{
    QStringList names;
    for (std::int64_t k = from; k <= to; ++k)
        names << QStringLiteral("frame-%1.%2").arg(qlonglong(k), 4, 10, QLatin1Char('0')).arg(format);
    return names;
}

// The run model's frame count for these options.
std::int64_t FrameCount(const QStringList& args)
{
    const RenderOptions o = ParseRenderArguments(args);
    const OffscreenRun run(RenderParameters(o), o.language, QSize(o.width, o.height));
    return run.FrameCount().value_or(-1);
}

QStringList WithFolder(QStringList args, const QString& dir)
{
    for (QString& a : args)
        a.replace('@', dir);
    return args;
}

// How many bytes the files that process pid holds open inside dir have, -1
// when it holds none: an export's temporary file, named or unnamed (O_TMPFILE
// shows as "dir/#inode (deleted)", and stat() still reaches it).
qint64 OpenBytesIn(qint64 pid, const QString& dir)
{
    const QString prefix = QDir(dir).canonicalPath() + '/';
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    qint64 bytes = -1;
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(fds + '/' + fd);
        char target[4096];
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        struct stat st {};
        if (n > 0 && QString::fromLocal8Bit(target, n).startsWith(prefix) && ::stat(link.constData(), &st) == 0)
            bytes = std::max<qint64>(bytes, 0) + st.st_size;
    }
    return bytes;
}

QByteArray ReadBack(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray data;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.append(buffer, qsizetype(n));
    return data;
}

// Every frame of the run of args drawn and saved one by one, on this thread, as a reference.
QList<QByteArray> FramesSavedOneByOne(const QStringList& args, const QString& format, const QString& dir)
{
    const RenderOptions o = ParseRenderArguments(args);
    OffscreenRun run(RenderParameters(o), o.language, QSize(o.width, o.height));
    QList<QByteArray> files;
    for (std::int64_t k = 0; k < *run.FrameCount(); ++k) {
        run.Draw(k);
        const QString path = QDir(dir).filePath(QStringLiteral("reference.") + format);
        SaveFrame(run.Image(), path, format);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        files << file.readAll();
    }
    return files;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void gif_data();
    void gif();
    void video_data();
    void video();
    void frameTimePrinted_data();
    void frameTimePrinted();
    void whichFiles_data();
    void whichFiles();
    void refused_data();
    void refused();
    void failedLastFrameLeavesNoAnimation_data();
    void failedLastFrameLeavesNoAnimation();
    void interrupted_data();
    void interrupted();
    void frameFilesOnTwoThreads_data();
    void frameFilesOnTwoThreads();
    void stoppedMidway_data();
    void stoppedMidway();
    void progressBar_data();
    void progressBar();
};

void TestExport::gif_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("delay");        // ms of every frame but the last
    QTest::addColumn<int>("lastDelay");    // ms of the finished picture
    QTest::addColumn<int>("qtLoopCount");  // Qt's count: repeats after the first play, -1 forever
    QTest::addColumn<double>("minPsnr");   // 0: every pixel as drawn, else each frame at least this close (dB)

    // The same frame time as a video by default, whatever the run's pause.
    QTest::newRow("40 ms by default, loops for ever") << QStringList{} << 40 << 2000 << -1 << 0.0;
    QTest::newRow("not the pause") << QStringList{"--pause", "45"} << 40 << 2000 << -1 << 0.0;
    QTest::newRow("--frame-ms 45 rounds up, --loop 1") << QStringList{"--frame-ms", "45", "--loop", "1"} << 50 << 2000 << 0 << 0.0;
    QTest::newRow("--frame-ms 14 rounds down to 10, shown 20, --loop 3")
        << QStringList{"--frame-ms", "14", "--loop", "3"} << 20 << 2000 << 2 << 0.0;
    QTest::newRow("--frame-ms 123, --loop 0") << QStringList{"--frame-ms", "123", "--loop", "0"} << 120 << 2000 << -1 << 0.0;
    QTest::newRow("--hold-ms 500") << QStringList{"--hold-ms", "500"} << 40 << 500 << -1 << 0.0;
    QTest::newRow("--hold-ms 0") << QStringList{"--frame-ms", "70", "--hold-ms", "0"} << 70 << 70 << -1 << 0.0;
    QTest::newRow("a frame longer than the hold") << QStringList{"--frame-ms", "3000"} << 3000 << 3000 << -1 << 0.0;
    // Rays and a moving block: what one frame drew is gone from the next.
    QTest::newRow("passing block") << QStringList{"--object", "q", "--flight", "v", "--relativistic", "y"} << 40 << 2000
                                   << -1 << 0.0;
    // Smooth lines and letters: more colours than a map holds, the map chosen per frame.
    QTest::newRow("modern style") << QStringList{"--object", "q", "--flight", "v", "--style", "modern"} << 40 << 2000
                                  << -1 << 38.0;
    QTest::newRow("light style") << QStringList{"--object", "q", "--flight", "v", "--style", "light"} << 40 << 2000
                                 << -1 << 38.0;
}

void TestExport::gif()
{
    QFETCH(QStringList, options);
    QFETCH(int, delay);
    QFETCH(int, lastDelay);
    QFETCH(int, qtLoopCount);
    QFETCH(double, minPsnr);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString frames = dir.filePath("frames");
    const QString path = dir.filePath("run.gif");
    const RenderResult r = RunProgram(SmallRun + options + QStringList{"--out", frames, "--animation", path});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    // The PNG frames, identical neighbours merged as the GIF merges them
    // (their times added up).
    QList<QImage> distinct;
    QList<int> repeats;
    const QStringList names = EntriesIn(frames);
    QCOMPARE(std::int64_t(names.size()), FrameCount(SmallRun + options));
    for (const QString& name : names) {
        const QImage png = QImage(frames + '/' + name).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!png.isNull());
        if (!distinct.isEmpty() && probe::Difference(png, distinct.last()).isEmpty()) {
            ++repeats.last();
        } else {
            distinct << png;
            repeats << 1;
        }
    }
    QVERIFY(distinct.size() >= 3);

    const probe::Gif gif = probe::ReadGif(path);
    QCOMPARE(gif.frames.size(), distinct.size());
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        if (minPsnr > 0) {
            const double psnr = probe::Psnr(gif.frames[i], distinct[i]);
            QVERIFY2(psnr >= minPsnr, qPrintable(QStringLiteral("frame %1: %2 dB").arg(i).arg(psnr)));
            continue;
        }
        const QString diff = probe::Difference(gif.frames[i], distinct[i]);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(diff)));
    }
    QList<int> delays;
    for (qsizetype i = 0; i < repeats.size(); ++i)
        delays << (i + 1 < repeats.size() ? repeats[i] * delay : (repeats[i] - 1) * delay + lastDelay);
    QCOMPARE(gif.delays, delays);
    QCOMPARE(gif.loopCount, qtLoopCount);
}

void TestExport::video_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QSize>("coded");
    QTest::addColumn<QString>("pixelFormat");
    QTest::addColumn<int>("frameMs");
    QTest::addColumn<int>("holdFrames");   // frames the finished picture lasts

    const QSize s(320, 240);
    // 40 ms, 25 frames a second, as the GIF by default; the finished picture
    // stays 2 s, repeated at that rate.
    QTest::newRow("mp4") << QStringList{} << "mp4" << "h264" << s << "yuv420p" << 40 << 50;
    QTest::newRow("webm") << QStringList{} << "webm" << "vp9" << s << "yuv420p" << 40 << 50;
    QTest::newRow("mp4, 4:4:4, --frame-ms, --hold-ms 0")
        << QStringList{"--chroma", "444", "--frame-ms", "20", "--hold-ms", "0"} << "mp4" << "h264" << s << "gbrp" << 20 << 1;
    QTest::newRow("webm, 4:4:4, not the pause") << QStringList{"--chroma", "444", "--pause", "30"} << "webm" << "vp9" << s
                                                << "gbrp" << 40 << 50;
    // 250 ms are 2.5 frames of 100 ms: to the nearest frame, up.
    QTest::newRow("mp4, odd size, --hold-ms 250") << QStringList{"--size", "321x241", "--frame-ms", "100", "--hold-ms", "250"}
                                                  << "mp4" << "h264" << QSize(322, 242) << "yuv420p" << 100 << 3;
    QTest::newRow("webm, odd width, --chroma 420") << QStringList{"--size", "321x240", "--chroma", "420"} << "webm"
                                                   << "vp9" << QSize(322, 240) << "yuv420p" << 40 << 50;
}

void TestExport::video()
{
    QFETCH(QStringList, options);
    QFETCH(QString, extension);
    QFETCH(QString, codec);
    QFETCH(QSize, coded);
    QFETCH(QString, pixelFormat);
    QFETCH(int, frameMs);
    QFETCH(int, holdFrames);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("run." + extension);
    const RenderResult r = RunProgram(SmallRun + options + QStringList{"--animation", path});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    const std::int64_t frames = FrameCount(SmallRun + options);
    QVERIFY(frames > 2);
    const bool exact = pixelFormat == QLatin1String("gbrp");
    const probe::Video v = probe::ProbeVideo(path, exact);
    QCOMPARE(v.codec, codec);
    QCOMPARE(std::int64_t(v.packets), frames - 1 + holdFrames);
    QCOMPARE(std::int64_t(v.durationMs), (frames - 1 + holdFrames) * frameMs);
    QCOMPARE(av_cmp_q(v.frameRate, AVRational{1000, frameMs}), 0);
    // Each frame of the run differs from the one before: the last one is the hold.
    QCOMPARE(v.finalPictureFrames, holdFrames);
    QCOMPARE(v.size, coded);
    QCOMPARE(v.pixelFormat, pixelFormat);
    QCOMPARE(EntriesIn(dir.path()), QStringList{"run." + extension});
    if (exact) {
        // 4:4:4 shows exactly the frames that the renderer saves, then the
        // finished picture held.
        QTemporaryDir frameDir;
        QCOMPARE(RunProgram(SmallRun + options + QStringList{"--out", frameDir.path()}).status, 0);
        const QStringList pngs = QDir(frameDir.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(std::int64_t(pngs.size()), frames);
        QCOMPARE(std::int64_t(v.all.size()), frames - 1 + holdFrames);
        for (qsizetype i = 0; i < v.all.size(); ++i) {
            const QImage png(frameDir.filePath(pngs[std::min(i, pngs.size() - 1)]));
            const QString diff = probe::Difference(v.all[i].copy(QRect(QPoint(), png.size())), png);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(diff)));
        }
        const QString diff = probe::Difference(v.last, QImage(frameDir.filePath(pngs.last())));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void TestExport::frameTimePrinted_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("animation");
    QTest::addColumn<QString>("line");   // the summary's second line

    for (const char* ext : {"gif", "mp4", "webm"})
        QTest::addRow("%s by default", ext) << QStringList{} << QString("run.%1").arg(ext) << "frame time: 40 ms";
    QTest::newRow("gif, 10 ms cannot be stored")
        << QStringList{"--frame-ms", "10"} << "run.gif" << "frame time: 20 ms (GIF stores hundredths of a second; asked 10 ms)";
    QTest::newRow("gif, 45 ms rounds up")
        << QStringList{"--frame-ms", "45"} << "run.gif" << "frame time: 50 ms (GIF stores hundredths of a second; asked 45 ms)";
    QTest::newRow("gif, 30 ms is stored") << QStringList{"--frame-ms", "30"} << "run.gif" << "frame time: 30 ms";
    QTest::newRow("mp4 keeps 10 ms") << QStringList{"--frame-ms", "10"} << "run.mp4" << "frame time: 10 ms";
}

void TestExport::frameTimePrinted()
{
    QFETCH(QStringList, options);
    QFETCH(QString, animation);
    QFETCH(QString, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunInProcess(SmallRun + options + QStringList{"--animation", dir.filePath(animation)});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("wrote the animation "), qPrintable(r.out));
    QCOMPARE(lines[1], line);
}

void TestExport::whichFiles_data()
{
    QTest::addColumn<QStringList>("options");   // "@": the working folder
    QTest::addColumn<QString>("frameFolder");   // where frames go, relative; empty: none
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("onlyLast");
    QTest::addColumn<QString>("animation");

    QTest::newRow("only --animation: no frames") << QStringList{"--animation", "@/run.gif"} << "" << "png" << false
                                                 << "run.gif";
    QTest::newRow("--out with it: both") << QStringList{"--out", "@/frames", "--animation", "@/run.mp4"} << "frames"
                                         << "png" << false << "run.mp4";
    QTest::newRow("--format with it: both") << QStringList{"--format", "bmp", "--animation", "run.webm"} << "." << "bmp"
                                            << false << "run.webm";
    QTest::newRow("--only-last with it: the last frame") << QStringList{"--only-last", "--animation", "run.gif"} << "."
                                                         << "png" << true << "run.gif";
}

void TestExport::whichFiles()
{
    QFETCH(QStringList, options);
    QFETCH(QString, frameFolder);
    QFETCH(QString, format);
    QFETCH(bool, onlyLast);
    QFETCH(QString, animation);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunProgram(SmallRun + WithFolder(options, dir.path()), 300000, dir.path());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    const std::int64_t frames = FrameCount(SmallRun);
    const QStringList written = frameFolder.isEmpty() ? QStringList()
                                : onlyLast            ? FrameNames(frames, frames, format)
                                                      : FrameNames(1, frames, format);
    QStringList expected = frameFolder == "." ? written : QStringList();
    expected << animation;
    if (!frameFolder.isEmpty() && frameFolder != ".") {
        expected << frameFolder;
        QCOMPARE(EntriesIn(dir.filePath(frameFolder)), written);
    }
    expected.sort();
    QCOMPARE(EntriesIn(dir.path()), expected);
    QVERIFY(QFileInfo(dir.filePath(animation)).size() > 0);
    // Two summary lines for the animation (its frames, their time), one more for frames.
    QCOMPARE(r.out.count('\n'), frameFolder.isEmpty() ? 2 : 3);
    QVERIFY2(r.out.contains(QStringLiteral("(%1 frames)\nframe time: 40 ms\n").arg(frames)), qPrintable(r.out));
}

void TestExport::refused_data()
{
    QTest::addColumn<QStringList>("options");   // "@": a fresh folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");       // part of the one line on stderr
    QTest::addColumn<bool>("readOnly");         // the folder made read-only

    QTest::newRow(".avi") << QStringList{"--animation", "@/run.avi"} << 2 << "--animation @/run.avi: the animation must be"
                          << false;
    QTest::newRow("no extension") << QStringList{"--animation", "@/run"} << 2 << "--animation @/run:" << false;
    QTest::newRow("--loop -1") << QStringList{"--animation", "@/run.gif", "--loop", "-1"} << 2 << "--loop -1" << false;
    QTest::newRow("--hold-ms x") << QStringList{"--animation", "@/run.gif", "--hold-ms", "x"} << 2 << "--hold-ms x"
                                 << false;
    QTest::newRow("--frame-ms 0") << QStringList{"--animation", "@/run.mp4", "--frame-ms", "0"} << 2 << "--frame-ms 0"
                                  << false;
    QTest::newRow("--chroma 422") << QStringList{"--animation", "@/run.webm", "--chroma", "422"} << 2 << "--chroma 422"
                                  << false;
    // A device has no animation extension: refused as a name before any file.
    QTest::newRow("/dev/full by name") << QStringList{"--animation", "/dev/full"} << 2 << "--animation /dev/full" << false;
    QTest::newRow("missing folder") << QStringList{"--animation", "@/missing/run.gif"} << 1
                                    << "cannot write @/missing/run.gif: the folder @/missing does not exist" << false;
    QTest::newRow("/dev/full through a link") << QStringList{"--animation", "@/full.webm"} << 1
                                              << "cannot write @/full.webm: not a regular file" << false;
    QTest::newRow("a folder") << QStringList{"--animation", "@/sub.mp4"} << 1 << "cannot write @/sub.mp4: it is a folder"
                              << false;
    // Nothing else of the call is written either: no frame folder, no table.
    QTest::newRow("with --out and --table") << QStringList{"--out", "@/frames", "--table", "@/rays.csv", "--animation",
                                                           "@/missing/run.gif"}
                                            << 1 << "cannot write @/missing/run.gif" << false;
    QTest::newRow("read-only folder") << QStringList{"--animation", "@/run.gif"} << 1
                                      << "cannot write @/run.gif: Permission denied" << true;
}

void TestExport::refused()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, readOnly);
    if (readOnly && geteuid() == 0)
        QSKIP("running as root, which writes into a read-only folder");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("sub.mp4"));
    QVERIFY(QFile::link("/dev/full", dir.filePath("full.webm")));
    const QStringList before = EntriesIn(dir.path());
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard(
        [&] { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    // Run in the folder: frames written by mistake would land there too.
    const RenderResult r = RunProgram(SmallRun + WithFolder(options, dir.path()), 300000, dir.path());
    QCOMPARE(r.status, status);
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("lumorra-render: ") && r.err.endsWith('\n'), qPrintable(r.err));
    message.replace('@', dir.path());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(EntriesIn(dir.path()), before);
    QVERIFY(EntriesIn(dir.filePath("sub.mp4")).isEmpty());
    QCOMPARE(QDir("/dev").entryList({"full?*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestExport::failedLastFrameLeavesNoAnimation_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("gif") << "run.gif";
    QTest::newRow("mp4") << "run.mp4";
}

void TestExport::failedLastFrameLeavesNoAnimation()
{
    // The last frame file cannot be written (a folder stands in its place);
    // its failure comes when the frames finish, after the animation has every
    // frame. Exit 1 must leave no animation, whichever output finishes first.
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList options = SmallRun + QStringList{"--out", dir.filePath("frames"), "--animation", dir.filePath(name)};
    const std::int64_t frames = FrameCount(SmallRun);
    QVERIFY(frames > 1);
    const QString last = FrameNames(frames, frames, QStringLiteral("png")).first();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("frames/") + last));

    const RenderResult r = RunProgram(options, 300000, dir.path());
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("lumorra-render: ") && r.err.contains(last), qPrintable(r.err));
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    // No animation and no temporary file beside it; the frames before the
    // last one are written, complete.
    QCOMPARE(EntriesIn(dir.path()), QStringList{"frames"});
    QStringList written = FrameNames(1, frames - 1, QStringLiteral("png"));
    written << last;
    std::sort(written.begin(), written.end());
    QCOMPARE(EntriesIn(dir.filePath("frames")), written);
}

void TestExport::interrupted_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlier");   // an earlier file of that name, which must stay as it was
    QTest::newRow("SIGINT, webm") << int(SIGINT) << "run.webm" << false;
    QTest::newRow("SIGTERM, gif over an earlier one") << int(SIGTERM) << "run.gif" << true;
}

void TestExport::interrupted()
{
    QFETCH(int, signal);
    QFETCH(QString, name);
    QFETCH(bool, earlier);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    const QByteArray previous = "the earlier export";
    if (earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
    }

    // Long enough (thousands of frames) to be stopped well before its end.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(LUMORRA_RENDER_PATH), {"--simultaneous", "n", "--pictures", "5000", "--size", "640x480",
                                                   "--animation", path});
    QVERIFY(p.waitForStarted());
    const auto stop = qScopeGuard([&] {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    });
    // Under way once frames reach the animation's temporary file.
    QVERIFY(QTest::qWaitFor([&] { return p.state() != QProcess::Running || OpenBytesIn(p.processId(), dir.path()) > 0; },
                            120000));
    QVERIFY2(p.state() == QProcess::Running, qPrintable(QStringLiteral("ended first with %1: %2")
                                                          .arg(p.exitCode())
                                                          .arg(QString::fromLocal8Bit(p.readAllStandardError()))));
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(120000));

    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 130);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), QStringLiteral("lumorra-render: interrupted\n"));
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QCOMPARE(EntriesIn(dir.path()), earlier ? QStringList{name} : QStringList());
    if (earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), previous);
    }
}

void TestExport::frameFilesOnTwoThreads_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("animation");
    QTest::newRow("png") << "png" << "";
    QTest::newRow("bmp") << "bmp" << "";
    QTest::newRow("png beside a gif") << "png" << "run.gif";
}

void TestExport::frameFilesOnTwoThreads()
{
    QFETCH(QString, format);
    QFETCH(QString, animation);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> reference = FramesSavedOneByOne(SmallRun, format, dir.path());
    QVERIFY(!reference.isEmpty());

    const RenderOptions o = ParseRenderArguments(SmallRun);
    ExportTargets targets;
    targets.frameFolder = dir.filePath("frames");
    targets.frameFormat = format;
    if (!animation.isEmpty())
        targets.animation = dir.filePath(animation);
    const ExportResult r = ExportRun(RenderParameters(o), o.language, QSize(o.width, o.height), targets, {});
    QVERIFY(r.completed);
    QCOMPARE(r.framesWritten, std::int64_t(reference.size()));
    QCOMPARE(r.lastFrame, QDir(targets.frameFolder).filePath(FrameFileName(reference.size(), format)));
    QCOMPARE(EntriesIn(targets.frameFolder), FrameNames(1, reference.size(), format));
    for (qsizetype k = 0; k < reference.size(); ++k)
        QVERIFY2(Contents(QDir(targets.frameFolder).filePath(FrameFileName(k + 1, format))) == reference[k],
                 qPrintable(QStringLiteral("frame %1").arg(k + 1)));
}

void TestExport::stoppedMidway_data()
{
    QTest::addColumn<QString>("animation");
    QTest::addColumn<int>("stopAfter");   // frames done before the stop
    QTest::newRow("gif, after 5 frames") << "run.gif" << 5;
    QTest::newRow("mp4, after 1 frame") << "run.mp4" << 1;
    QTest::newRow("webm, before the files are finished") << "run.webm" << -1;
}

void TestExport::stoppedMidway()
{
    QFETCH(QString, animation);
    QFETCH(int, stopAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> reference = FramesSavedOneByOne(SmallRun, "png", dir.path());
    QVERIFY(reference.size() > 5);
    // An earlier export of that name stays as it was.
    const QByteArray earlier = "the earlier export";
    {
        QFile file(dir.filePath(animation));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }

    const RenderOptions o = ParseRenderArguments(SmallRun);
    ExportTargets targets;
    targets.frameFolder = dir.filePath("frames");
    targets.animation = dir.filePath(animation);
    std::int64_t done = 0, total = 0;
    const std::int64_t stopAt = stopAfter < 0 ? std::int64_t(reference.size()) : stopAfter;
    const ExportResult r = ExportRun(
        RenderParameters(o), o.language, QSize(o.width, o.height), targets, {},
        [&](std::int64_t d, std::int64_t t) {
            done = d;
            total = t;
        },
        [&] { return done >= stopAt; });
    QVERIFY(!r.completed);
    QCOMPARE(done, stopAt);
    QCOMPARE(total, std::int64_t(reference.size()));

    // The frames handed over before the stop, each complete, and nothing else.
    QCOMPARE(r.framesWritten, stopAt);
    QCOMPARE(EntriesIn(targets.frameFolder), FrameNames(1, stopAt, "png"));
    for (std::int64_t k = 0; k < stopAt; ++k)
        QVERIFY(Contents(QDir(targets.frameFolder).filePath(FrameFileName(k + 1, "png"))) == reference[k]);
    QCOMPARE(EntriesIn(dir.path()), (QStringList{"frames", "reference.png", animation}));
    QCOMPARE(Contents(targets.animation), earlier);
}

void TestExport::progressBar_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<QStringList>("options");   // "@": a fresh folder
    QTest::newRow("frames") << true << QStringList{"--out", "@"};
    QTest::newRow("animation") << true << QStringList{"--animation", "@/run.webm"};
    QTest::newRow("not asked for") << false << QStringList{"--out", "@", "--animation", "@/run.gif"};
}

void TestExport::progressBar()
{
    QFETCH(bool, show);
    QFETCH(QStringList, options);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QVERIFY(out && err);
    const auto close = qScopeGuard([&] {
        std::fclose(out);
        std::fclose(err);
    });
    const QStringList args = SmallRun + WithFolder(options, dir.path());
    QCOMPARE(RunRender(args, out, err, show), 0);
    const QString bar = QString::fromLocal8Bit(ReadBack(err));
    QVERIFY2(QString::fromLocal8Bit(ReadBack(out)).startsWith("wrote "), "the summary goes to out");
    if (!show) {
        QCOMPARE(bar, QString());
        return;
    }

    // Redrawn in place after every frame, counting up; the last one full,
    // then a newline so that what follows starts on a line of its own.
    const std::int64_t frames = FrameCount(args);
    QVERIFY2(bar.startsWith('\r') && bar.endsWith('\n') && bar.count('\n') == 1, qPrintable(bar));
    const QStringList states = bar.chopped(1).split('\r', Qt::SkipEmptyParts);
    QCOMPARE(std::int64_t(states.size()), frames);
    static const QRegularExpression shape(QStringLiteral("^\\[(#*)(\\.*)\\] (\\d+)/(\\d+), \\d+ (s|min) left *$"));
    int filled = -1;
    for (qsizetype k = 0; k < states.size(); ++k) {
        const QRegularExpressionMatch m = shape.match(states[k]);
        QVERIFY2(m.hasMatch(), qPrintable(states[k]));
        QCOMPARE(m.capturedLength(1) + m.capturedLength(2), 40);
        QVERIFY(m.capturedLength(1) >= filled);
        filled = int(m.capturedLength(1));
        QCOMPARE(m.captured(3).toLongLong(), k + 1);
        QCOMPARE(m.captured(4).toLongLong(), frames);
    }
    QCOMPARE(filled, 40);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
