// The GIF writer, read back with Qt's own GIF reader (independent of giflib):
// every frame pixel for pixel, each frame's delay, the loop count, and
// frames of more colours than one colour map holds.

#include "export/animation.h"
#include "export/gifchanges.h"
#include "export/writeerror.h"
#include "animationprobe.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace lumorra;
using probe::Difference;
using probe::ReadGif;

namespace {

using Frames = QList<QImage>;

// Black with a yellow row, a red column and two dots, all moving with k: the
// kind of picture a run draws.
QImage LineFrame(QSize size, int k)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const int w = size.width(), h = size.height();
    for (int x = 0; x < w; ++x)
        image.setPixel(x, (3 + 2 * k) % h, qRgb(255, 255, 0));
    for (int y = 0; y < h; ++y)
        image.setPixel((5 + 3 * k) % w, y, qRgb(255, 0, 0));
    image.setPixel((7 * k + 1) % w, (5 * k + 2) % h, qRgb(0, 255, 255));
    image.setPixel((11 * k + 4) % w, (3 * k + 6) % h, qRgb(255, 255, 255));
    return image;
}

// A white stick on black at column x, rows 2 to 37, as a run draws the object.
QImage StickFrame(QSize size, int x)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 2; y < 38; ++y)
        image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

QImage WithPixel(QImage image, int x, int y, QRgb color)
{
    image.setPixel(x, y, color);
    return image;
}

// n distinct colours, none of them black, one per pixel row by row (or in
// reverse order); the rest black.
QImage ManyColors(QSize size, int n, bool reversed = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int p = 0; p < n; ++p) {
        const int i = reversed ? n - 1 - p : p;
        image.setPixel(p % size.width(), p / size.width(), qRgb(1 + i % 250, i / 250 + 1, 7));
    }
    return image;
}

// Antialiased lines, a disc and text in colours on a page, moved by k: more
// colours than one map holds, as a smooth drawing style makes.
QImage SmoothFrame(QSize size, int k, QColor page)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink[] = {QColor(230, 159, 0), QColor(86, 180, 233), QColor(0, 158, 115), QColor(213, 94, 0)};
    for (int i = 0; i < 12; ++i) {
        p.setPen(QPen(ink[i % 4], 1.5 + i % 3));
        p.drawLine(QPointF(10 + 7 * i + 3 * k, 10), QPointF(size.width() - 40 - 5 * i, size.height() - 30 + k));
    }
    p.setBrush(ink[k % 4]);
    p.drawEllipse(QPointF(60 + 9 * k, 120), 25, 18);
    p.setPen(page == Qt::black ? Qt::white : Qt::black);
    p.drawText(QPointF(20 + k, 40), QStringLiteral("0.9 c  x = -12.5"));
    return image;
}

void WriteGif(const QString& path, const Frames& frames, const QList<int>& durations, const AnimationOptions& options)
{
    auto writer = OpenAnimationWriter(path, frames.first().size(), options);
    for (qsizetype i = 0; i < frames.size(); ++i)
        writer->AddFrame(frames[i], durations[i]);
    writer->Finish();
}

} // namespace

class TestGifWriter : public QObject {
    Q_OBJECT
private slots:
    void framesAndDelays_data();
    void framesAndDelays();
    void loopCount_data();
    void loopCount();
    void storesOnlyWhatChanged();
    void transparencyWhereItPacksBetter_data();
    void transparencyWhereItPacksBetter();
    void manyColorsComeClose_data();
    void manyColorsComeClose();
};

void TestGifWriter::framesAndDelays_data()
{
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<QList<int>>("durations");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QList<int>>("shown");       // which input frame each GIF frame is
    QTest::addColumn<QList<int>>("delays");      // ms, as Qt reads them

    const QSize s(64, 48);
    Frames moving;
    for (int k = 0; k < 6; ++k)
        moving << LineFrame(s, k);
    // Under 20 ms becomes 20, the rest rounds to the nearest 10 ms, the last holds.
    QTest::newRow("moving lines, rounding") << moving << QList<int>{10, 15, 45, 0, 24, 30} << 2000
                                           << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{20, 20, 50, 20, 20, 2000};
    QTest::newRow("last frame longer than the hold") << moving.mid(0, 2) << QList<int>{100, 3004} << 2000
                                                     << QList<int>{0, 1} << QList<int>{100, 3000};
    QTest::newRow("no hold") << moving.mid(0, 3) << QList<int>{100, 100, 50} << 0 << QList<int>{0, 1, 2}
                             << QList<int>{100, 100, 50};

    const Frames repeats{moving[0], moving[1], moving[1], moving[1], moving[2], moving[2]};
    QTest::newRow("identical frames keep their time") << repeats << QList<int>{100, 100, 130, 5, 100, 100} << 1000
                                                      << QList<int>{0, 1, 4} << QList<int>{100, 250, 1100};
    QTest::newRow("identical first frames") << Frames{moving[0], moving[0], moving[1]} << QList<int>{100, 100, 100}
                                            << 2000 << QList<int>{0, 2} << QList<int>{200, 2000};
    QTest::newRow("back to an earlier picture") << Frames{moving[0], moving[1], moving[0]} << QList<int>{40, 40, 40}
                                                << 2000 << QList<int>{0, 1, 2} << QList<int>{40, 40, 2000};

    // Stored as it is: old and new place of the stick, and the black between them.
    Frames stick;
    for (int k = 0; k < 4; ++k)
        stick << WithPixel(StickFrame(QSize(40, 40), 6 + 5 * k), 1, 1 + k, qRgb(255, 255, 0));
    QTest::newRow("a moving stick") << stick << QList<int>{50, 50, 50, 50} << 2000 << QList<int>{0, 1, 2, 3}
                                    << QList<int>{50, 50, 50, 2000};

    // The changed rectangle at the far corners of an odd-sized picture.
    const QImage base = LineFrame(QSize(37, 23), 0);
    const QImage corner = WithPixel(base, 36, 22, qRgb(0, 0, 255));
    const QImage both = WithPixel(corner, 0, 0, qRgb(0, 0, 255));
    QTest::newRow("one pixel in each corner") << Frames{base, corner, both, base} << QList<int>{50, 50, 50, 50} << 2000
                                              << QList<int>{0, 1, 2, 3} << QList<int>{50, 50, 50, 2000};

    QImage black(1, 1, QImage::Format_RGB32), white(1, 1, QImage::Format_RGB32);
    black.fill(Qt::black);
    white.fill(Qt::white);
    QTest::newRow("1x1") << Frames{black, white, black} << QList<int>{30, 30, 30} << 2000 << QList<int>{0, 1, 2}
                         << QList<int>{30, 30, 2000};

    // 255 colours fill the map; a later frame brings no new one.
    const QSize g(17, 15);
    QTest::newRow("255 colours") << Frames{ManyColors(g, 255), ManyColors(g, 255, true)} << QList<int>{100, 100}
                                 << 2000 << QList<int>{0, 1} << QList<int>{100, 2000};

    // A frame of 700 s is more than one GIF delay holds; the rest follows in
    // invisible frames, which Qt shows as repeats of the picture.
    QTest::newRow("longer than one delay") << Frames{moving[0], moving[1]} << QList<int>{700000, 100} << 0
                                           << QList<int>{0, 0, 1} << QList<int>{655350, 44650, 100};
}

void TestGifWriter::framesAndDelays()
{
    QFETCH(Frames, frames);
    QFETCH(QList<int>, durations);
    QFETCH(int, holdMs);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, delays);

    QTemporaryDir dir;
    const QString path = dir.filePath("run.gif");
    AnimationOptions options;
    options.holdMs = holdMs;
    WriteGif(path, frames, durations, options);

    const probe::Gif gif = ReadGif(path);
    QCOMPARE(gif.frames.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString diff = Difference(gif.frames[i], frames[shown[i]]);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(diff)));
    }
    QCOMPARE(gif.delays, delays);
}

void TestGifWriter::loopCount_data()
{
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("qtLoopCount");   // repeats after the first play; -1 forever
    QTest::newRow("forever") << 0 << -1;
    QTest::newRow("once") << 1 << 0;
    QTest::newRow("twice") << 2 << 1;
    QTest::newRow("five times") << 5 << 4;
    QTest::newRow("most") << 65536 << 65535;
}

void TestGifWriter::loopCount()
{
    QFETCH(int, plays);
    QFETCH(int, qtLoopCount);
    QTemporaryDir dir;
    const QString path = dir.filePath("loop.gif");
    AnimationOptions options;
    options.loopCount = plays;
    WriteGif(path, {LineFrame(QSize(20, 10), 0), LineFrame(QSize(20, 10), 1)}, {100, 100}, options);
    const probe::Gif gif = ReadGif(path);
    QCOMPARE(gif.frames.size(), 2);
    QCOMPARE(gif.loopCount, qtLoopCount);
}

void TestGifWriter::storesOnlyWhatChanged()
{
    // Each frame adds a dot to a large picture. Stored whole, every frame
    // would cost about as much as the first; as changed rectangles with
    // transparent pixels, all 40 together cost less than the first twice over.
    QTemporaryDir dir;
    const QSize s(640, 480);
    QImage picture = LineFrame(s, 0);
    Frames frames{picture};
    for (int k = 1; k < 40; ++k) {
        picture.setPixel((k * 37) % 640, (k * 23) % 480, qRgb(0, 255, 0));
        frames << picture;
    }
    WriteGif(dir.filePath("one.gif"), {frames[0]}, {100}, {});
    WriteGif(dir.filePath("all.gif"), frames, QList<int>(40, 100), {});
    const qint64 one = QFileInfo(dir.filePath("one.gif")).size();
    const qint64 all = QFileInfo(dir.filePath("all.gif")).size();
    QVERIFY2(all < 2 * one, qPrintable(QStringLiteral("one frame %1 bytes, 40 frames %2").arg(one).arg(all)));
    const probe::Gif gif = ReadGif(dir.filePath("all.gif"));
    QCOMPARE(gif.frames.size(), 40);
    QVERIFY(Difference(gif.frames.last(), frames.last()).isEmpty());
}

void TestGifWriter::transparencyWhereItPacksBetter_data()
{
    QTest::addColumn<QImage>("previous");
    QTest::addColumn<QImage>("frame");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("transparent");

    // As it is, a row of the rectangle is black up to the new stick (one run);
    // with transparency, the stick's old place splits it in three.
    const QSize s(40, 40);
    QTest::newRow("a stick moves on black") << StickFrame(s, 10) << StickFrame(s, 14) << QRect(10, 2, 5, 36) << false;
    // The stripes did not change: transparent, the rectangle is one long run.
    QImage stripes(s, QImage::Format_RGB32);
    for (int x = 0; x < s.width(); ++x)
        for (int y = 0; y < s.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QImage corners = WithPixel(WithPixel(stripes, 0, 0, qRgb(0, 255, 0)), 39, 39, qRgb(0, 255, 0));
    QTest::newRow("two corners among stripes") << stripes << corners << QRect(0, 0, 40, 40) << true;
    // Every pixel changed: the same runs either way, and no transparency is needed.
    QTest::newRow("all changed") << StickFrame(s, 10) << WithPixel(stripes, 10, 20, qRgb(0, 0, 0))
                                 << QRect(0, 0, 40, 40) << false;
}

void TestGifWriter::transparencyWhereItPacksBetter()
{
    QFETCH(QImage, previous);
    QFETCH(QImage, frame);
    QFETCH(QRect, rect);
    QFETCH(bool, transparent);
    QCOMPARE(FewerRunsWithTransparency(frame, previous, rect), transparent);
}

void TestGifWriter::manyColorsComeClose_data()
{
    QTest::addColumn<Frames>("frames");
    const QSize s(20, 20), big(320, 200);
    QTest::newRow("256 in the first frame") << Frames{ManyColors(s, 256)};
    QTest::newRow("the 256th comes later") << Frames{ManyColors(s, 200), ManyColors(s, 200, true),
                                                    ManyColors(s, 256)};
    QTest::newRow("smooth on black") << Frames{SmoothFrame(big, 0, Qt::black), SmoothFrame(big, 1, Qt::black),
                                               SmoothFrame(big, 2, Qt::black)};
    QTest::newRow("smooth on white, then few colours")
        << Frames{SmoothFrame(big, 0, Qt::white), SmoothFrame(big, 3, Qt::white), LineFrame(big, 1)};
}

void TestGifWriter::manyColorsComeClose()
{
    // More colours than a map holds: each frame is stored close to its
    // drawing (38 dB is where a viewer stops telling them apart on a slide),
    // and the page keeps its exact colour, so it does not flicker.
    QFETCH(Frames, frames);
    QTemporaryDir dir;
    const QString path = dir.filePath("colours.gif");
    WriteGif(path, frames, QList<int>(frames.size(), 100), {});
    const probe::Gif gif = ReadGif(path);
    QCOMPARE(gif.frames.size(), frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const double psnr = probe::Psnr(gif.frames[i], frames[i]);
        QVERIFY2(psnr >= 38, qPrintable(QStringLiteral("frame %1: %2 dB").arg(i).arg(psnr)));
        const QPoint corner(frames[i].width() - 1, frames[i].height() - 1);
        QCOMPARE(gif.frames[i].pixel(corner), frames[i].pixel(corner));
    }
}

QTEST_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
