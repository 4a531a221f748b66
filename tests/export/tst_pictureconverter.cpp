// The video writers' picture converter: converting only the tiles that
// changed gives the very planes that converting every frame whole gives, for
// 4:2:0 (whose chroma filter reaches across rows) and the RGB layouts, with
// changes at the frame's edges, at tile borders and in the last, short tiles.

#include "export/pictureconverter.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <utility>

using namespace lumorra;

namespace {

struct Picture {
    AVFrame* frame = av_frame_alloc();
    Picture(QSize size, AVPixelFormat format)
    {
        frame->format = format;
        frame->width = size.width();
        frame->height = size.height();
        if (av_frame_get_buffer(frame, 0) < 0)
            av_frame_free(&frame);
    }
    ~Picture() { av_frame_free(&frame); }
};

// The plane bytes that belong to the picture (not the padding at the end of each row).
QByteArray Planes(const AVFrame* f, QSize size)
{
    QByteArray bytes;
    const auto format = AVPixelFormat(f->format);
    for (int plane = 0; plane < 4 && f->data[plane]; ++plane) {
        const int rowBytes = av_image_get_linesize(format, size.width(), plane);
        const int rows = plane == 1 || plane == 2 ? (format == AV_PIX_FMT_YUV420P ? (size.height() + 1) / 2 : size.height())
                                                  : size.height();
        for (int y = 0; y < rows; ++y)
            bytes.append(reinterpret_cast<const char*>(f->data[plane] + std::ptrdiff_t(y) * f->linesize[plane]), rowBytes);
    }
    return bytes;
}

// Fine detail everywhere, so that any filter tap that differs shows.
QImage Noise(QSize size, QRandomGenerator& random)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

} // namespace

class TestPictureConverter : public QObject {
    Q_OBJECT
private slots:
    void tilesMatchWhole_data();
    void tilesMatchWhole();
};

void TestPictureConverter::tilesMatchWhole_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    const int h = PictureConverter::TileRows, w = PictureConverter::TileColumns;
    for (const auto& [name, format] : {std::pair{"4:2:0", AV_PIX_FMT_YUV420P}, std::pair{"GBR planes", AV_PIX_FMT_GBRP},
                                       std::pair{"BGR0", AV_PIX_FMT_BGR0}}) {
        QTest::addRow("%s, 1920x1080 (short last tiles)", name) << int(format) << QSize(1920, 1080);
        QTest::addRow("%s, whole tiles", name) << int(format) << QSize(4 * w, 4 * h);
        QTest::addRow("%s, one tile across", name) << int(format) << QSize(100, 4 * h);
        QTest::addRow("%s, one tile", name) << int(format) << QSize(64, 2 * h);
    }
}

void TestPictureConverter::tilesMatchWhole()
{
    QFETCH(int, format);
    QFETCH(QSize, size);
    const auto pixelFormat = AVPixelFormat(format);
    const bool yuv = pixelFormat == AV_PIX_FMT_YUV420P;
    QRandomGenerator random(17);
    PictureConverter tiles(size, pixelFormat, yuv);
    QVERIFY(tiles.Valid());
    Picture kept(size, pixelFormat);
    QVERIFY(kept.frame);
    // The same, told where each frame changed.
    PictureConverter told(size, pixelFormat, yuv);
    Picture keptTold(size, pixelFormat);

    const int h = PictureConverter::TileRows, w = PictureConverter::TileColumns;
    // Changed rectangles: the first and last rows, either side of a tile's
    // bottom and right borders, a block across borders, the bottom right
    // corner; then a frame that repeats the one before.
    const QList<QRect> changes{QRect(0, 0, size.width(), 1),
                               QRect(3, size.height() - 1, 5, 1),
                               QRect(10, h - 1, 7, 1),
                               QRect(0, h, 4, 1),
                               QRect(w - 1, 20, 1, 3),
                               QRect(w, 30, 1, 1),
                               QRect(w / 2, h / 2, w + 20, 2 * h),
                               QRect(size.width() - 9, size.height() - 9, 9, 9),
                               QRect()};
    QImage frame = Noise(size, random);
    bool first = true;
    for (const QRect& wanted : changes) {
        const QRect change = wanted & frame.rect();
        const QImage patch = Noise(size, random);
        for (int y = change.top(); y <= change.bottom() && change.isValid(); ++y)
            for (int x = change.left(); x <= change.right(); ++x)
                frame.setPixel(x, y, patch.pixel(x, y));
        const std::int64_t pixels = tiles.Convert(frame, kept.frame);
        RowSpans where(std::size_t(size.height()));
        for (int y = change.top(); y <= change.bottom() && change.isValid(); ++y)
            where[std::size_t(y)].add(change.left(), change.right());
        QCOMPARE(told.Convert(frame, keptTold.frame, where), pixels);
        if (!first && size.height() >= 4 * h) {
            // Only the tiles that changed were converted.
            QVERIFY(pixels < std::int64_t(size.width()) * size.height());
            QCOMPARE(pixels == 0, change.isNull());
        }
        first = false;

        PictureConverter whole(size, pixelFormat, yuv);
        Picture fresh(size, pixelFormat);
        whole.Convert(frame, fresh.frame);   // its first frame: converted whole
        QVERIFY(Planes(keptTold.frame, size) == Planes(fresh.frame, size));
        QVERIFY2(Planes(kept.frame, size) == Planes(fresh.frame, size),
                 qPrintable(QStringLiteral("after the change at %1,%2 %3x%4")
                                .arg(change.x()).arg(change.y()).arg(change.width()).arg(change.height())));
    }
}

QTEST_MAIN(TestPictureConverter)
#include "tst_pictureconverter.moc"
