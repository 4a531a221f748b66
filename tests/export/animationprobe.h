#pragma once
// Reads written animations back without the writers' own libraries: a GIF
// with Qt's reader (not giflib), a video with FFmpeg's demuxer and decoders.
// Shared by the writers' tests, the renderer's export tests and the window's.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QScopeGuard>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>

namespace probe {

struct Gif {
    QList<QImage> frames;   // as shown, in Format_RGB32
    QList<int> delays;      // ms, as Qt reads them
    int loopCount = -2;     // Qt's value: repeats after the first play, -1 forever
};

inline Gif ReadGif(const QString& path)
{
    QImageReader reader(path, "gif");
    Gif gif;
    gif.loopCount = reader.loopCount();
    QImage image;
    while (reader.read(&image)) {
        gif.frames << image.convertToFormat(QImage::Format_RGB32);
        gif.delays << reader.nextImageDelay();
    }
    return gif;
}

// Where two pictures differ first (alpha aside), or an empty string.
inline QString Difference(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return QStringLiteral("size %1x%2, want %3x%4").arg(got.width()).arg(got.height()).arg(want.width()).arg(want.height());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if ((got.pixel(x, y) ^ want.pixel(x, y)) & 0xFFFFFF)
                return QStringLiteral("pixel (%1,%2) is %3, want %4")
                    .arg(x).arg(y).arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0')).arg(want.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'));
    return {};
}

// Peak signal-to-noise ratio of got against want over the colour channels,
// in dB; infinity when they are equal, 0 when the sizes differ.
inline double Psnr(const QImage& got, const QImage& want)
{
    if (got.size() != want.size() || want.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
            const double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
            sum += dr * dr + dg * dg + db * db;
        }
    if (sum == 0)
        return std::numeric_limits<double>::infinity();
    const double mse = sum / (3.0 * want.width() * want.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

struct Video {
    QString codec, pixelFormat;
    QSize size;
    bool bt709 = false;           // tagged YUV, BT.709, limited range
    bool rgb = false;             // tagged RGB, full range
    int packets = 0;
    qint64 durationMs = -1;       // as the container states it
    QString profile;              // e.g. "High"
    int level = 0;                // H.264: 31 for 3.1, 40 for 4
    AVRational frameRate{0, 1};   // the stream's average, as the demuxer finds it
    int frames = 0;               // decoded
    // The decoded frames at the end that show the last frame's picture: their
    // luma off by more than 40 at no more than one pixel in a thousand (an
    // encoder refines a still picture over a few frames; another picture of a
    // run differs at far more).
    int finalPictureFrames = 0;
    QImage last;                  // the last frame, decoded to RGB (from YUV: BT.709, limited range)
    QImage lastLuma;              // its Y plane (from RGB: its grey)
    QList<QImage> all;            // every frame decoded to RGB, when asked for
};

// An empty codec when the file cannot be opened as one video stream.
inline Video ProbeVideo(const QString& path, bool keepAll = false)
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
    v.rgb = par->color_space == AVCOL_SPC_RGB && par->color_range == AVCOL_RANGE_JPEG;
    v.durationMs = format->duration == AV_NOPTS_VALUE ? -1 : av_rescale(format->duration, 1000, AV_TIME_BASE);
    if (const char* profile = avcodec_profile_name(par->codec_id, par->profile))
        v.profile = QString::fromLatin1(profile);
    v.level = par->level;
    v.frameRate = stream->avg_frame_rate;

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
    AVFrame* runStart = av_frame_alloc();   // the first frame of the final picture so far
    const auto freeLast = qScopeGuard([&] {
        av_frame_free(&last);
        av_frame_free(&runStart);
    });
    const auto sameLuma = [](const AVFrame* a, const AVFrame* b) {
        if (!a->data[0] || a->width != b->width || a->height != b->height)
            return false;
        qint64 off = 0;
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < a->width; ++x)
                off += std::abs(a->data[0][y * a->linesize[0] + x] - b->data[0][y * b->linesize[0] + x]) > 40;
        return off * 1000 <= qint64(a->width) * a->height;
    };
    // A decoded frame as RGB (from YUV: BT.709, limited range).
    const auto toRgb = [](const AVFrame* f) {
        QImage rgb(f->width, f->height, QImage::Format_RGB32);
        const bool fromYuv = !(av_pix_fmt_desc_get(AVPixelFormat(f->format))->flags & AV_PIX_FMT_FLAG_RGB);
        SwsContext* sws = sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                                         AV_PIX_FMT_RGB32, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (fromYuv)
            sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_DEFAULT),
                                     1, 0, 1 << 16, 1 << 16);
        uint8_t* planes[1] = {rgb.bits()};
        const int strides[1] = {int(rgb.bytesPerLine())};
        sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
        sws_freeContext(sws);
        return rgb;
    };
    const auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) >= 0) {
            ++v.frames;
            if (keepAll)
                v.all << toRgb(frame);
            if (sameLuma(runStart, frame)) {
                ++v.finalPictureFrames;
            } else {
                av_frame_unref(runStart);
                av_frame_ref(runStart, frame);
                v.finalPictureFrames = 1;
            }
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

    const bool yuv = !(av_pix_fmt_desc_get(AVPixelFormat(last->format))->flags & AV_PIX_FMT_FLAG_RGB);
    v.last = toRgb(last);
    if (yuv) {
        v.lastLuma = QImage(last->width, last->height, QImage::Format_Grayscale8);
        for (int y = 0; y < last->height; ++y)
            std::memcpy(v.lastLuma.scanLine(y), last->data[0] + y * last->linesize[0], std::size_t(last->width));
    } else {
        v.lastLuma = v.last.convertToFormat(QImage::Format_Grayscale8);
    }
    return v;
}

} // namespace probe
