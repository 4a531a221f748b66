// The MP4 and WebM writers, read back with FFmpeg's demuxer and decoders:
// codec, frame count at a constant frame rate, duration (the last frame's and
// its hold included), size, pixel format and colour tags, and whether a
// 1-pixel line survives the encoding (4:4:4: every pixel exactly); the
// H.264 profile, level and frame rate a slide program reads.

#include "export/animation.h"
#include "export/h264level.h"

#include "animationprobe.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace lumorra;
using probe::ProbeVideo;

namespace {

constexpr QRgb Yellow = 0xFFFFFF00u;
constexpr QRgb Red = 0xFFFF0000u;

int YellowRow(QSize s, int k) { return (3 + 2 * k) % s.height(); }
int RedColumn(QSize s, int k) { return (5 + 3 * k) % s.width(); }

// Black with a 1-pixel yellow row and a 1-pixel red column that move with k.
QImage LineFrame(QSize size, int k)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, YellowRow(size, k), Yellow);
    for (int y = 0; y < size.height(); ++y)
        image.setPixel(RedColumn(size, k), y, Red);
    return image;
}

int Diff(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

class TestVideoWriter : public QObject {
    Q_OBJECT
private slots:
    void written_data();
    void written();
    void levelForSizeAndRate_data();
    void levelForSizeAndRate();
    void playsInSlidePrograms_data();
    void playsInSlidePrograms();
};

void TestVideoWriter::written_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("rgb444");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("durations");
    QTest::addColumn<int>("frameMs");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QSize>("coded");
    QTest::addColumn<int>("frames");        // at the constant rate, hold included
    QTest::addColumn<int>("finalFrames");   // of them, the finished picture's

    const QList<int> even{40, 40, 40, 40};
    // Uneven durations end at the nearest frame: 40 -> 1, 140 -> 4 (3.5 up),
    // 200 -> 5, 700 -> 18 (17.5 up).
    const QList<int> uneven{40, 100, 60, 500};
    for (const char* ext : {"mp4", "webm"}) {
        const QString codec = QLatin1String(ext) == QLatin1String("mp4") ? "h264" : "vp9";
        const QSize s(96, 64);
        QTest::addRow("%s 4:2:0, held 2 s", ext) << ext << false << s << even << 40 << 2000 << codec << s << 53 << 50;
        QTest::addRow("%s 4:4:4, held 2 s", ext) << ext << true << s << even << 40 << 2000 << codec << s << 53 << 50;
        QTest::addRow("%s odd size, no hold", ext)
            << ext << false << QSize(97, 63) << even << 40 << 0 << codec << QSize(98, 64) << 4 << 1;
        QTest::addRow("%s uneven durations in whole frames", ext) << ext << false << s << uneven << 40 << 0 << codec << s << 18 << 13;
        QTest::addRow("%s a hold shorter than the last frame", ext)
            << ext << false << s << uneven << 40 << 300 << codec << s << 18 << 13;
        // The 1 ms frame ends within the frame before; held, it gets the hold.
        QTest::addRow("%s 0 ms frame left out, 1 ms frame held", ext)
            << ext << false << s << QList<int>{40, 0, 60, 1} << 40 << 2000 << codec << s << 53 << 50;
        QTest::addRow("%s 1 ms frame without a hold shows once", ext)
            << ext << false << s << QList<int>{40, 0, 60, 1} << 40 << 0 << codec << s << 4 << 1;
        // 1000/33 frames a second: 99 ms, then the hold to 166 ms (5.03 frames).
        QTest::addRow("%s 33 ms frames", ext) << ext << false << s << QList<int>{33, 33, 33} << 33 << 100 << codec << s << 5 << 3;
    }
}

void TestVideoWriter::written()
{
    QFETCH(QString, extension);
    QFETCH(bool, rgb444);
    QFETCH(QSize, size);
    QFETCH(QList<int>, durations);
    QFETCH(int, frameMs);
    QFETCH(int, holdMs);
    QFETCH(QString, codec);
    QFETCH(QSize, coded);
    QFETCH(int, frames);
    QFETCH(int, finalFrames);

    QTemporaryDir dir;
    const QString path = dir.filePath("run." + extension);
    AnimationOptions options;
    options.chroma = rgb444 ? AnimationOptions::Chroma::Rgb444 : AnimationOptions::Chroma::Yuv420;
    options.frameMs = frameMs;
    options.holdMs = holdMs;
    {
        auto writer = OpenAnimationWriter(path, size, options);
        for (int k = 0; k < durations.size(); ++k)
            writer->AddFrame(LineFrame(size, k), durations[k]);
        writer->Finish();
    }

    const probe::Video v = ProbeVideo(path);
    QCOMPARE(v.codec, codec);
    QCOMPARE(v.pixelFormat, QString(rgb444 ? "gbrp" : "yuv420p"));
    QCOMPARE(v.size, coded);
    QVERIFY(rgb444 ? v.rgb : v.bt709);
    QCOMPARE(v.packets, frames);
    QCOMPARE(v.frames, frames);
    QCOMPARE(v.durationMs, qint64(frames) * frameMs);
    QCOMPARE(v.finalPictureFrames, finalFrames);
    QCOMPARE(av_cmp_q(v.frameRate, AVRational{1000, frameMs}), 0);

    // The last frame. 4:4:4 keeps every pixel. In 4:2:0 the 1-pixel lines
    // stand out from the black around them in luma (which it keeps at full
    // resolution) by at least half of what they should, though their colours
    // pale (yellow on black some 170 off in blue). The padding is black.
    QVERIFY(!v.last.isNull());
    const int k = int(durations.size()) - 1;
    if (rgb444) {
        const QString diff = probe::Difference(v.last.copy(QRect(QPoint(0, 0), size)), LineFrame(size, k));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
    const int row = YellowRow(size, k), column = RedColumn(size, k);
    const QRgb black = qRgb(0, 0, 0);
    for (int x : {2, size.width() / 2, size.width() - 3}) {
        if (std::abs(x - column) < 4)
            continue;
        const int line = qGray(v.lastLuma.pixel(x, row));
        const int around = std::max(qGray(v.lastLuma.pixel(x, (row + 3) % size.height())),
                                    qGray(v.lastLuma.pixel(x, (row + size.height() - 3) % size.height())));
        QVERIFY2(line > around + 100, qPrintable(QStringLiteral("yellow at x=%1: Y %2 against %3").arg(x).arg(line).arg(around)));
    }
    for (int y : {1, size.height() / 2, size.height() - 2}) {
        if (std::abs(y - row) < 4)
            continue;
        const int line = qGray(v.lastLuma.pixel(column, y));
        const int around = std::max(qGray(v.lastLuma.pixel((column + 3) % size.width(), y)),
                                    qGray(v.lastLuma.pixel((column + size.width() - 3) % size.width(), y)));
        QVERIFY2(line > around + 23, qPrintable(QStringLiteral("red at y=%1: Y %2 against %3").arg(y).arg(line).arg(around)));
    }
    if (coded != size) {
        QVERIFY(Diff(v.last.pixel(coded.width() - 1, coded.height() / 2), black) <= 40);
        QVERIFY(Diff(v.last.pixel(coded.width() / 2, coded.height() - 1), black) <= 40);
    }
}

void TestVideoWriter::levelForSizeAndRate_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("level");

    QTest::newRow("QCIF 15") << QSize(176, 144) << 15.0 << 10;
    QTest::newRow("720p25") << QSize(1280, 720) << 25.0 << 31;
    QTest::newRow("720p60: the macroblock rate") << QSize(1280, 720) << 60.0 << 32;
    QTest::newRow("1080p25") << QSize(1920, 1080) << 25.0 << 40;
    QTest::newRow("1080p30") << QSize(1920, 1080) << 30.0 << 40;
    QTest::newRow("1080p60") << QSize(1920, 1080) << 60.0 << 42;
    QTest::newRow("4K 30") << QSize(3840, 2160) << 30.0 << 51;
    QTest::newRow("4K 60") << QSize(3840, 2160) << 60.0 << 52;
    // 4096 macroblocks fit 3.2's frame size, but a side of 256 does not
    // (at most sqrt(8 * 5120) = 202); 4's allows 256.
    QTest::newRow("a long strip: its side") << QSize(4096, 256) << 1.0 << 40;
    QTest::newRow("beyond every level") << QSize(16384, 16384) << 25.0 << 62;
}

void TestVideoWriter::levelForSizeAndRate()
{
    QFETCH(QSize, size);
    QFETCH(double, fps);
    QFETCH(int, level);
    QCOMPARE(H264Level(size, fps), level);
}

void TestVideoWriter::playsInSlidePrograms_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("level");

    QTest::newRow("1280x720") << QSize(1280, 720) << 31;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 40;
}

// What a slide program or a hardware decoder reads before it plays: H.264
// High, 4:2:0, the level of its size at 25 frames a second, and that rate.
void TestVideoWriter::playsInSlidePrograms()
{
    QFETCH(QSize, size);
    QFETCH(int, level);

    QTemporaryDir dir;
    const QString path = dir.filePath("slides.mp4");
    {
        auto writer = OpenAnimationWriter(path, size, AnimationOptions{});
        for (int k = 0; k < 3; ++k)
            writer->AddFrame(LineFrame(size, k), DefaultFrameMs);
        writer->Finish();
    }
    const probe::Video v = ProbeVideo(path);
    QCOMPARE(v.codec, QString("h264"));
    QCOMPARE(v.profile, QString("High"));
    QCOMPARE(v.level, level);
    QCOMPARE(v.pixelFormat, QString("yuv420p"));
    QCOMPARE(av_cmp_q(v.frameRate, AVRational{25, 1}), 0);
    QCOMPARE(v.size, size);
    // Two frames, then the finished picture for the default 2 s.
    QCOMPARE(v.frames, 2 + 50);
    QCOMPARE(v.finalPictureFrames, 50);
}

QTEST_GUILESS_MAIN(TestVideoWriter)
#include "tst_videowriter.moc"
