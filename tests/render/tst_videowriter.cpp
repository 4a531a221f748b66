// The MP4 and WebM writers, read back with FFmpeg's demuxer and decoders:
// codec, frame count, duration (the last frame's included), size, pixel format
// and colour tags, and whether a 1-pixel line survives the encoding (4:4:4:
// every pixel exactly).

#include "render/animation.h"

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
};

void TestVideoWriter::written_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("rgb444");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("durations");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QSize>("coded");
    QTest::addColumn<int>("frames");

    // Uneven durations, the longest last, so that a constant frame rate or a
    // lost last duration shows in the total.
    const QList<int> durations{40, 40, 100, 33, 40, 500};
    for (const char* ext : {"mp4", "webm"}) {
        const QString codec = QLatin1String(ext) == QLatin1String("mp4") ? "h264" : "vp9";
        QTest::addRow("%s 4:2:0", ext) << ext << false << QSize(96, 64) << durations << codec << QSize(96, 64) << 6;
        QTest::addRow("%s 4:4:4", ext) << ext << true << QSize(96, 64) << durations << codec << QSize(96, 64) << 6;
        QTest::addRow("%s odd size", ext) << ext << false << QSize(97, 63) << durations << codec << QSize(98, 64) << 6;
        QTest::addRow("%s 0 ms frame left out", ext)
            << ext << false << QSize(96, 64) << QList<int>{40, 0, 60, 1} << codec << QSize(96, 64) << 3;
    }
}

void TestVideoWriter::written()
{
    QFETCH(QString, extension);
    QFETCH(bool, rgb444);
    QFETCH(QSize, size);
    QFETCH(QList<int>, durations);
    QFETCH(QString, codec);
    QFETCH(QSize, coded);
    QFETCH(int, frames);

    QTemporaryDir dir;
    const QString path = dir.filePath("run." + extension);
    AnimationOptions options;
    options.chroma = rgb444 ? AnimationOptions::Chroma::Rgb444 : AnimationOptions::Chroma::Yuv420;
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
    qint64 total = 0;
    for (int d : durations)
        total += d;
    QCOMPARE(v.durationMs, total);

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

QTEST_GUILESS_MAIN(TestVideoWriter)
#include "tst_videowriter.moc"
