// The MP4 and WebM writers, read back with FFmpeg's demuxer and decoders:
// codec, frame count, duration (the last frame's included), size, pixel format
// and colour tags, and whether a 1-pixel line survives the encoding.

#include "render/animation.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace lumorra;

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

struct Video {
    QString codec, pixelFormat;
    QSize size;
    bool bt709 = false;
    int packets = 0;
    qint64 durationMs = -1;       // as the container states it
    QImage last;                  // the last frame, decoded to RGB (BT.709, limited range)
    QImage lastLuma;              // its Y plane
};

Video Probe(const QString& path)
{
    Video v;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return v;
    const auto closeFormat = qScopeGuard([&] { avformat_close_input(&format); });
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams != 1)
        return v;
    const AVStream* stream = format->streams[0];
    const AVCodecParameters* par = stream->codecpar;
    v.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
    v.pixelFormat = QString::fromLatin1(av_get_pix_fmt_name(AVPixelFormat(par->format)));
    v.size = QSize(par->width, par->height);
    v.bt709 = par->color_space == AVCOL_SPC_BT709 && par->color_range == AVCOL_RANGE_MPEG;
    v.durationMs = format->duration == AV_NOPTS_VALUE ? -1 : av_rescale(format->duration, 1000, AV_TIME_BASE);

    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto freeCodec = qScopeGuard([&] {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    });
    avcodec_parameters_to_context(codec, par);
    if (avcodec_open2(codec, decoder, nullptr) < 0)
        return v;

    AVFrame* last = av_frame_alloc();
    const auto freeLast = qScopeGuard([&] { av_frame_free(&last); });
    const auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) >= 0) {
            av_frame_unref(last);
            av_frame_move_ref(last, frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        ++v.packets;
        avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(codec, nullptr);
    drain();
    if (!last->data[0])
        return v;

    v.lastLuma = QImage(last->width, last->height, QImage::Format_Grayscale8);
    for (int y = 0; y < last->height; ++y)
        std::memcpy(v.lastLuma.scanLine(y), last->data[0] + y * last->linesize[0], std::size_t(last->width));
    v.last = QImage(last->width, last->height, QImage::Format_RGB32);
    SwsContext* sws = sws_getContext(last->width, last->height, AVPixelFormat(last->format), last->width,
                                     last->height, AV_PIX_FMT_RGB32, SWS_POINT | SWS_ACCURATE_RND, nullptr,
                                     nullptr, nullptr);
    sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
    uint8_t* planes[1] = {v.last.bits()};
    const int strides[1] = {int(v.last.bytesPerLine())};
    sws_scale(sws, last->data, last->linesize, 0, last->height, planes, strides);
    sws_freeContext(sws);
    return v;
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
    QTest::addColumn<bool>("yuv444");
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
    QFETCH(bool, yuv444);
    QFETCH(QSize, size);
    QFETCH(QList<int>, durations);
    QFETCH(QString, codec);
    QFETCH(QSize, coded);
    QFETCH(int, frames);

    QTemporaryDir dir;
    const QString path = dir.filePath("run." + extension);
    AnimationOptions options;
    options.chroma = yuv444 ? AnimationOptions::Chroma::Yuv444 : AnimationOptions::Chroma::Yuv420;
    {
        auto writer = OpenAnimationWriter(path, size, options);
        for (int k = 0; k < durations.size(); ++k)
            writer->AddFrame(LineFrame(size, k), durations[k]);
        writer->Finish();
    }

    const Video v = Probe(path);
    QCOMPARE(v.codec, codec);
    QCOMPARE(v.pixelFormat, QString(yuv444 ? "yuv444p" : "yuv420p"));
    QCOMPARE(v.size, coded);
    QVERIFY(v.bt709);
    QCOMPARE(v.packets, frames);
    qint64 total = 0;
    for (int d : durations)
        total += d;
    QCOMPARE(v.durationMs, total);

    // The last frame: the 1-pixel lines stand out from the black around them
    // in luma (which 4:2:0 keeps at full resolution) by at least half of what
    // they should; with 4:4:4 their colours stay close (4:2:0 turns yellow on
    // black into a pale yellow some 170 off in blue). The padding is black.
    QVERIFY(!v.last.isNull());
    const int k = int(durations.size()) - 1;
    const int row = YellowRow(size, k), column = RedColumn(size, k);
    const QRgb black = qRgb(0, 0, 0);
    for (int x : {2, size.width() / 2, size.width() - 3}) {
        if (std::abs(x - column) < 4)
            continue;
        const int line = qGray(v.lastLuma.pixel(x, row));
        const int around = std::max(qGray(v.lastLuma.pixel(x, (row + 3) % size.height())),
                                    qGray(v.lastLuma.pixel(x, (row + size.height() - 3) % size.height())));
        QVERIFY2(line > around + 100, qPrintable(QStringLiteral("yellow at x=%1: Y %2 against %3").arg(x).arg(line).arg(around)));
        if (yuv444) {
            QVERIFY2(Diff(v.last.pixel(x, row), Yellow) <= 40, qPrintable(QString::number(v.last.pixel(x, row), 16)));
            QVERIFY(Diff(v.last.pixel(x, (row + 3) % size.height()), black) <= 40);
        }
    }
    for (int y : {1, size.height() / 2, size.height() - 2}) {
        if (std::abs(y - row) < 4)
            continue;
        const int line = qGray(v.lastLuma.pixel(column, y));
        const int around = std::max(qGray(v.lastLuma.pixel((column + 3) % size.width(), y)),
                                    qGray(v.lastLuma.pixel((column + size.width() - 3) % size.width(), y)));
        QVERIFY2(line > around + 23, qPrintable(QStringLiteral("red at y=%1: Y %2 against %3").arg(y).arg(line).arg(around)));
        if (yuv444) {
            QVERIFY2(Diff(v.last.pixel(column, y), Red) <= 40, qPrintable(QString::number(v.last.pixel(column, y), 16)));
            QVERIFY(Diff(v.last.pixel((column + 3) % size.width(), y), black) <= 40);
        }
    }
    if (coded != size) {
        QVERIFY(Diff(v.last.pixel(coded.width() - 1, coded.height() / 2), black) <= 40);
        QVERIFY(Diff(v.last.pixel(coded.width() / 2, coded.height() - 1), black) <= 40);
    }
}

QTEST_GUILESS_MAIN(TestVideoWriter)
#include "tst_videowriter.moc"
