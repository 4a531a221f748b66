// What all animation writers share: the format chosen by the extension, clear
// errors that leave no file behind (not even a temporary one), cancelling by
// destruction, and the threaded writer's queue, copies, error passing and
// frames handed over from a canvas.

#include "export/animation.h"
#include "export/gifwriter.h"
#include "export/threadedanimationwriter.h"
#include "export/usageerror.h"
#include "export/videowriter.h"
#include "export/writeerror.h"
#include "kernel/canvas.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace lumorra;

namespace {

const QSize Size(64, 48);

// Black with a yellow row and a red column that move with k.
QImage LineFrame(QSize size, int k)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, (3 + 2 * k) % size.height(), qRgb(255, 255, 0));
    for (int y = 0; y < size.height(); ++y)
        image.setPixel((5 + 3 * k) % size.width(), y, qRgb(255, 0, 0));
    return image;
}

// Every pixel one of 16 colours at random: hard to compress.
QImage NoiseFrame(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const int c = int(seed >> 16) & 15;
            image.setPixel(x, y, qRgb(c * 17, 255 - c * 17, (c * 53) & 255));
        }
    return image;
}

QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Runs fn; the message of the lumorra::Error it raises, prefixed by its kind.
template <typename Fn>
QString Raised(Fn fn)
{
    try {
        fn();
    } catch (const UsageError& e) {
        return QStringLiteral("UsageError: ") + e.what();
    } catch (const WriteError& e) {
        return QStringLiteral("WriteError: ") + e.what();
    } catch (const Error& e) {
        return QStringLiteral("Error: ") + e.what();
    }
    return {};
}

// Writes three frames of Size and finishes.
void WriteSome(const QString& path)
{
    auto writer = OpenAnimationWriter(path, Size, {});
    for (int k = 0; k < 3; ++k)
        writer->AddFrame(LineFrame(Size, k), 40);
    writer->Finish();
}

// Stands in for a real writer behind ThreadedAnimationWriter: records what
// reaches it, fails where told, and can hold each frame until released.
struct Log {
    std::mutex mutex;
    std::vector<int> durations;
    bool finished = false;
    bool destroyed = false;
};

class Recorder : public AnimationWriter {
public:
    Recorder(std::shared_ptr<Log> log, int failAtFrame = -1, bool failFinish = false, QSemaphore* gate = nullptr,
             QSemaphore* entered = nullptr)
        : log_(std::move(log)), failAt_(failAtFrame), failFinish_(failFinish), gate_(gate), entered_(entered) {}
    ~Recorder() override
    {
        std::lock_guard lock(log_->mutex);
        log_->destroyed = true;
    }
    void AddFrame(const QImage&, int durationMs) override
    {
        if (entered_)
            entered_->release();
        if (gate_)
            gate_->acquire();
        std::lock_guard lock(log_->mutex);
        if (int(log_->durations.size()) == failAt_)
            throw WriteError("cannot write run.gif: No space left on device");
        log_->durations.push_back(durationMs);
    }
    void Finish() override
    {
        if (failFinish_)
            throw WriteError("cannot write run.gif: Input/output error");
        std::lock_guard lock(log_->mutex);
        log_->finished = true;
    }

private:
    std::shared_ptr<Log> log_;
    int failAt_;
    bool failFinish_;
    QSemaphore* gate_;
    QSemaphore* entered_;
};

// Keeps a copy of every frame that reaches it and what it was told changed;
// encodes apart or not, as asked.
class Keeper : public AnimationWriter {
public:
    Keeper(std::vector<QImage>& frames, std::vector<RowSpans>& changed, bool apart)
        : frames_(frames), changed_(changed), apart_(apart) {}
    void AddFrame(const QImage& frame, int durationMs) override { AddChangedFrame(frame, durationMs, {}); }
    void AddChangedFrame(const QImage& frame, int, const RowSpans& changed) override
    {
        frames_.push_back(frame.copy());
        changed_.push_back(changed);
    }
    void Finish() override {}
    bool EncodesApart() const override { return apart_; }

private:
    std::vector<QImage>& frames_;
    std::vector<RowSpans>& changed_;
    bool apart_;
};

// Frame k of a run on a canvas: cleared to black, then a block that moves
// with k and, on every third frame, a second one that the next clear takes away.
void DrawBlocks(Canvas& surface, int k)
{
    surface.brushColor = Pack(0, 0, 0);
    surface.fillRect(0, 0, surface.width(), surface.height());
    surface.brushColor = Pack(255, 255, 0);
    surface.fillRect(2 + 3 * k, 4 + k, 12 + 3 * k, 9 + k);
    if (k % 3 == 0) {
        surface.brushColor = Pack(0, 0, 255);
        surface.fillRect(40, 30 - k, 50, 40 - k);
    }
}

} // namespace

class TestAnimationWriter : public QObject {
    Q_OBJECT
private slots:
    void formatByExtension_data();
    void formatByExtension();
    void refused_data();
    void refused();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void unfinished_data();
    void unfinished();

    void threadedCopiesFrames();
    void threadedErrors_data();
    void threadedErrors();
    void threadedCancel();
    void threadedQueueIsBounded();
    void drawnFrames_data();
    void drawnFrames();
};

void TestAnimationWriter::formatByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");   // what the file starts with
    QTest::addColumn<int>("offset");
    QTest::newRow("gif") << "run.gif" << QByteArray("GIF89a") << 0;
    QTest::newRow("GIF") << "RUN.GIF" << QByteArray("GIF89a") << 0;
    QTest::newRow("mp4") << "run.mp4" << QByteArray("ftyp") << 4;
    QTest::newRow("Mp4") << "run.Mp4" << QByteArray("ftyp") << 4;
    QTest::newRow("webm") << "run.webm" << QByteArray("\x1A\x45\xDF\xA3") << 0;
    QTest::newRow("WebM, dotted name") << "run.v2.WebM" << QByteArray("\x1A\x45\xDF\xA3") << 0;
}

void TestAnimationWriter::formatByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(int, offset);
    QTemporaryDir dir;
    WriteSome(dir.filePath(name));
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(offset + magic.size()).mid(offset), magic);
    QCOMPARE(FilesIn(dir.path()), QStringList{name});
}

void TestAnimationWriter::refused_data()
{
    QTest::addColumn<QString>("path");      // "@" stands for the temporary folder
    QTest::addColumn<QString>("writer");    // empty: chosen by the extension
    QTest::addColumn<QString>("error");     // kind, and the message after "cannot write <path>:"
    QTest::addColumn<bool>("readOnly");     // the temporary folder made read-only

    QTest::newRow("avi") << "@/run.avi" << "" << "UsageError: unknown animation format \".avi\" (use .gif, .mp4 or .webm)" << false;
    QTest::newRow("no extension") << "@/run" << "" << "UsageError: no file extension to choose the format by (.gif, .mp4 or .webm)" << false;
    QTest::newRow("folder as target") << "@/sub.gif" << "" << "WriteError: it is a folder" << false;
    // QSaveFile would write a temporary file beside the device and rename it over it.
    QTest::newRow("link to /dev/full") << "@/full.mp4" << "" << "WriteError: not a regular file" << false;
    for (const char* ext : {"gif", "mp4", "webm"}) {
        QTest::addRow("missing folder, %s", ext)
            << QStringLiteral("@/missing/run.%1").arg(ext) << "" << "WriteError: the folder @/missing does not exist" << false;
        QTest::addRow("read-only folder, %s", ext)
            << QStringLiteral("@/run.%1").arg(ext) << "" << "WriteError: Permission denied" << true;
        QTest::addRow("/dev/full, %s", ext) << "/dev/full" << ext << "WriteError: not a regular file" << false;
    }
}

void TestAnimationWriter::refused()
{
    QFETCH(QString, path);
    QFETCH(QString, writer);
    QFETCH(QString, error);
    QFETCH(bool, readOnly);
    if (readOnly && geteuid() == 0)
        QSKIP("running as root, which may write into a read-only folder");

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub.gif"));
    QVERIFY(QFile::link("/dev/full", dir.filePath("full.mp4")));
    const QStringList before = FilesIn(dir.path());
    path.replace('@', dir.path());
    error.replace('@', dir.path());
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    const QString raised = Raised([&] {
        std::unique_ptr<AnimationWriter> w =
            writer.isEmpty()     ? OpenAnimationWriter(path, Size, {})
            : writer == "gif"    ? OpenGifWriter(path, Size, {})
            : writer == "mp4"    ? OpenVideoWriter(path, Size, {}, VideoContainer::Mp4)
                                 : OpenVideoWriter(path, Size, {}, VideoContainer::WebM);
        w->AddFrame(LineFrame(Size, 0), 40);
        w->Finish();
    });
    const int colon = error.indexOf(':');
    QCOMPARE(raised, error.left(colon) + ": cannot write " + path + ":" + error.mid(colon + 1));
    QCOMPARE(FilesIn(dir.path()), before);
    QVERIFY(QFileInfo("/dev/full").exists() && !QFileInfo("/dev/full").isFile());
    QCOMPARE(QDir("/dev").entryList({"full?*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestAnimationWriter::fileSizeLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("gif") << "run.gif";
    QTest::newRow("mp4") << "run.mp4";
    QTest::newRow("webm") << "run.webm";
}

void TestAnimationWriter::fileSizeLimit()
{
    // A full disk, as the process's file size limit: writes past 20 kB fail
    // with EFBIG (the signal that would end the process is ignored).
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 20000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    });

    const QSize size(160, 120);
    const QString raised = Raised([&] {
        auto writer = OpenAnimationWriter(path, size, {});
        for (unsigned k = 0; k < 20; ++k)
            writer->AddFrame(NoiseFrame(size, k), 40);
        writer->Finish();
    });
    QCOMPARE(raised, "WriteError: cannot write " + path + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(FilesIn(dir.path()), QStringList());
}

void TestAnimationWriter::unfinished_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("threaded");
    for (const char* name : {"run.gif", "run.mp4", "run.webm"}) {
        QTest::addRow("%s", name) << name << false;
        QTest::addRow("%s, threaded", name) << name << true;
    }
}

void TestAnimationWriter::unfinished()
{
    QFETCH(QString, name);
    QFETCH(bool, threaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray before = "the previous export";   // stays as it was
    const auto contents = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
    }
    {
        std::unique_ptr<AnimationWriter> writer = OpenAnimationWriter(path, Size, {});
        if (threaded)
            writer = std::make_unique<ThreadedAnimationWriter>(std::move(writer));
        for (int k = 0; k < 5; ++k)
            writer->AddFrame(LineFrame(Size, k), 40);
        QCOMPARE(contents(), before);
    }
    // Linux's QSaveFile writes to an unnamed file (O_TMPFILE) where it can, a
    // named one beside the target where it cannot: neither may stay.
    QCOMPARE(FilesIn(dir.path()), QStringList{name});
    QCOMPARE(contents(), before);
}

void TestAnimationWriter::threadedCopiesFrames()
{
    // The caller draws every frame into the same memory and wipes it right
    // after handing it over; the file still gets each frame as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath("run.gif");
    std::vector<uchar> memory(std::size_t(Size.width()) * Size.height() * 4);
    QImage surface(memory.data(), Size.width(), Size.height(), Size.width() * 4, QImage::Format_RGB32);
    {
        ThreadedAnimationWriter writer(OpenAnimationWriter(path, Size, {}), 2);
        for (int k = 0; k < 12; ++k) {
            const QImage frame = LineFrame(Size, k);
            std::memcpy(memory.data(), frame.constBits(), memory.size());
            writer.AddFrame(surface, 30 + 10 * k);
            std::fill(memory.begin(), memory.end(), uchar(0xFF));
        }
        writer.Finish();
    }
    QImageReader reader(path, "gif");
    QImage image;
    for (int k = 0; k < 12; ++k) {
        QVERIFY(reader.read(&image));
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), LineFrame(Size, k));
        QCOMPARE(reader.nextImageDelay(), k == 11 ? 2000 : 30 + 10 * k);
    }
    QVERIFY(!reader.read(&image));
}

void TestAnimationWriter::threadedErrors_data()
{
    QTest::addColumn<int>("failAtFrame");
    QTest::addColumn<bool>("failFinish");
    QTest::addColumn<QString>("error");
    QTest::newRow("early frame") << 2 << false << "cannot write run.gif: No space left on device";
    QTest::newRow("last frame") << 7 << false << "cannot write run.gif: No space left on device";
    QTest::newRow("finish") << -1 << true << "cannot write run.gif: Input/output error";
}

void TestAnimationWriter::threadedErrors()
{
    QFETCH(int, failAtFrame);
    QFETCH(bool, failFinish);
    QFETCH(QString, error);
    auto log = std::make_shared<Log>();
    {
        ThreadedAnimationWriter writer(std::make_unique<Recorder>(log, failAtFrame, failFinish));
        // The error comes with a later call, at the latest with Finish.
        int frame = 0;
        QString raised = Raised([&] {
            for (; frame < 8; ++frame)
                writer.AddFrame(LineFrame(Size, frame), 10 + frame);
            writer.Finish();
        });
        QCOMPARE(raised, "WriteError: " + error);
        QVERIFY(frame > failAtFrame);
        // Spent: every later call raises it again.
        QCOMPARE(Raised([&] { writer.AddFrame(LineFrame(Size, 0), 10); }), "WriteError: " + error);
        QCOMPARE(Raised([&] { writer.Finish(); }), "WriteError: " + error);
    }
    std::lock_guard lock(log->mutex);
    const std::vector<int> all{10, 11, 12, 13, 14, 15, 16, 17};
    const std::size_t reached = failFinish ? all.size() : std::size_t(failAtFrame);
    QCOMPARE(log->durations, std::vector<int>(all.begin(), all.begin() + qsizetype(reached)));
    QVERIFY(!log->finished);
    QVERIFY(log->destroyed);
}

void TestAnimationWriter::threadedCancel()
{
    // Destroyed while the worker is inside the first frame, with two more
    // queued: the worker finishes that frame, what it has not taken yet is
    // dropped, and nothing is finished.
    auto log = std::make_shared<Log>();
    QSemaphore gate, entered;
    {
        ThreadedAnimationWriter writer(std::make_unique<Recorder>(log, -1, false, &gate, &entered), 3);
        for (int k = 0; k < 3; ++k)
            writer.AddFrame(LineFrame(Size, k), 10 + k);
        entered.acquire();
        gate.release(3);
    }
    std::lock_guard lock(log->mutex);
    QVERIFY(log->destroyed);
    QVERIFY(!log->finished);
    const std::vector<int> all{10, 11, 12};
    QVERIFY(!log->durations.empty() && log->durations.size() <= all.size());
    QCOMPARE(log->durations, std::vector<int>(all.begin(), all.begin() + qsizetype(log->durations.size())));
}

void TestAnimationWriter::threadedQueueIsBounded()
{
    // The worker holds the first frame; the caller can queue three more and
    // then waits, however fast it is. Released, every frame arrives in order.
    auto log = std::make_shared<Log>();
    QSemaphore gate;
    ThreadedAnimationWriter writer(std::make_unique<Recorder>(log, -1, false, &gate), 3);
    std::atomic<int> handedOver{0};
    std::thread caller([&] {
        for (int k = 0; k < 10; ++k) {
            writer.AddFrame(LineFrame(Size, k), 10 + k);
            ++handedOver;
        }
    });
    QTRY_COMPARE(handedOver.load(), 4);
    QTest::qWait(100);
    QCOMPARE(handedOver.load(), 4);
    gate.release(10);
    caller.join();
    writer.Finish();
    std::lock_guard lock(log->mutex);
    QCOMPARE(log->durations, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    QVERIFY(log->finished);
}

void TestAnimationWriter::drawnFrames_data()
{
    QTest::addColumn<bool>("apart");
    QTest::newRow("behind the worker") << false;
    QTest::newRow("encoding apart") << true;
}

void TestAnimationWriter::drawnFrames()
{
    // Frames drawn on one canvas, each handed over as drawn. Behind the
    // worker the canvas draws into images the writer gives back, told what
    // they still hold: a clear that paints too little there leaves an old
    // block behind. Each frame must arrive as a fresh canvas draws it, and
    // differ from the one before only where it was told.
    QFETCH(bool, apart);
    std::vector<QImage> frames;
    std::vector<RowSpans> changed;
    constexpr int Frames = 12;
    {
        ThreadedAnimationWriter writer(std::make_unique<Keeper>(frames, changed, apart), 2);
        Canvas surface(Size.width(), Size.height());
        for (int k = 0; k < Frames; ++k) {
            DrawBlocks(surface, k);
            writer.AddDrawnFrame(surface, 40);
        }
        writer.Finish();
    }
    QCOMPARE(int(frames.size()), Frames);
    QVERIFY(changed.front().empty());   // the first frame: anywhere
    for (int k = 0; k < Frames; ++k) {
        Canvas fresh(Size.width(), Size.height());
        DrawBlocks(fresh, k);
        QCOMPARE(frames[std::size_t(k)], fresh.image());
        if (k == 0)
            continue;
        const RowSpans& told = changed[std::size_t(k)];
        QCOMPARE(int(told.size()), Size.height());
        for (int y = 0; y < Size.height(); ++y)
            for (int x = 0; x < Size.width(); ++x) {
                if (frames[std::size_t(k)].pixel(x, y) == frames[std::size_t(k) - 1].pixel(x, y))
                    continue;
                bool inside = false;
                told[std::size_t(y)].forEach([&](int from, int to) { inside = inside || (from <= x && x <= to); });
                QVERIFY2(inside, qPrintable(QStringLiteral("frame %1, pixel %2,%3").arg(k).arg(x).arg(y)));
            }
    }
}

QTEST_GUILESS_MAIN(TestAnimationWriter)
#include "tst_animationwriter.moc"
