// MP4 (H.264, libx264) and WebM (VP9, libvpx-vp9) through libavformat and
// libavcodec, one frame at a time, onto a QSaveFile through a custom AVIOContext.
//
// Encoder settings, for frames that are mostly black with 1-pixel coloured rays
// that must stay visible (the README's benchmark table has the figures):
//   H.264 (libx264): crf 18, preset veryfast, tune zerolatency but with frame
//     threads (sliced-threads=0), threads = cores. crf 18 keeps the rays;
//     veryfast is as faithful on these frames as slower presets; zerolatency
//     (no B-frames, no lookahead) needs far less memory for a few more bytes.
//   VP9 (libvpx-vp9): crf 30 with b:v 0 (constant quality), deadline realtime,
//     cpu-used 7, row-mt 1, lag-in-frames 0, threads = cores. Realtime at
//     cpu-used 7 keeps the rays as well as "good" at cpu-used 5 in a fraction
//     of the time; without lookahead libvpx holds fewer frames. Most of the
//     WebM export's memory is libvpx's own, whatever its settings.
//
// Colour. 4:2:0 (yuv420p, BT.709 matrix, limited range, and the stream says so,
// so players do not guess: an untagged HD stream may be read as BT.601 and
// shift the hues) plays everywhere, slide programs and Safari included, but
// shares one colour among 2x2 pixels, so a 1-pixel ray keeps its brightness and
// loses its colour (yellow on black comes out pale: the rays' pixels are off by
// 137 on average in their worst channel). 4:4:4 is stored as RGB without loss
// (H.264 High 4:4:4 Predictive through libx264rgb at qp 0, VP9 profile 1 at
// lossless), tagged sRGB: every pixel decodes exactly as drawn, and since most
// of a frame is what the frame before showed, the default run at 1920x1080 is
// only 1.4x (MP4) and 2.6x (WebM) the 4:2:0 file. Players built on FFmpeg or
// libvpx (VLC, mpv, ffplay) take it; slide programs, Safari and hardware
// decoders do not. A YUV 4:4:4 would still round each colour on the way
// through the matrix, and at these qualities blur the rays' colours by 12 to 14.
//
// Timestamps are milliseconds (time base 1/1000): a frame starts at the sum of
// the durations before it and each packet carries its frame's duration, so the
// file lasts the sum of all durations, the last frame's included. A frame of
// 0 ms would never be on screen and cannot share its start with the next one,
// so it is left out. Odd sizes get one black row or column: 4:2:0 needs even ones.

#include "render/animation.h"
#include "render/animationfile.h"
#include "render/pictureconverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <QThread>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace lumorra {

namespace {

constexpr int MaxSide = 16384;
constexpr int IoBufferSize = 1 << 16;

// FFmpeg logs every encoder's settings and statistics to stderr, which would
// land among the renderer's messages; errors reach the caller as WriteError.
// A program that chose its own log level keeps it.
void QuietenFfmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (av_log_get_level() == AV_LOG_INFO)
            av_log_set_level(AV_LOG_ERROR);
    });
}

QString AvErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// FFmpeg's state, released in one place also when the writer's constructor throws.
struct FfmpegState {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;   // owned by format
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    FfmpegState() = default;
    FfmpegState(const FfmpegState&) = delete;
    FfmpegState& operator=(const FfmpegState&) = delete;
    ~FfmpegState()
    {
        // Without a trailer, avformat_free_context also releases the muxer's state.
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_free_context(format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

class VideoWriter : public AnimationWriter {
public:
    VideoWriter(const QString& path, QSize size, const AnimationOptions& options, VideoContainer container);

    void AddFrame(const QImage& frame, int durationMs) override;
    void Finish() override;

private:
    // The set-up, step by step: the container on the target file, the stream
    // and its encoder's settings, the opened encoder, then the picture that
    // every frame is converted into.
    void OpenOutput(VideoContainer container);
    void AddStream(const AVCodec* encoder, AVPixelFormat pixelFormat, bool rgb);
    void OpenCodec(const AVCodec* encoder, bool mp4, bool rgb);
    void AllocateFrame(AVPixelFormat pixelFormat, bool rgb);

    [[noreturn]] void Fail(const QString& reason);
    void Check(int result, const char* what);
    void CheckUsable() const;
    void Encode(AVFrame* frame);
    static int WritePacket(void* opaque, uint8_t* data, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    QString path_;
    QSize size_;
    QSize coded_;              // size_ rounded up to even
    std::optional<TargetFile> file_;   // uncommitted, it removes its temporary file
    FfmpegState av_;                   // after file_, which it writes to
    std::optional<PictureConverter> converter_;
    QImage padded_;            // odd sizes: the frame with its black row or column
    std::map<int64_t, int> durations_;   // start -> duration of frames inside the encoder
    int64_t nextPts_ = 0;
    long frames_ = 0;
    bool finished_ = false;
    std::string failure_;
};

VideoWriter::VideoWriter(const QString& path, QSize size, const AnimationOptions& options,
                         VideoContainer container)
    : path_(path), size_(size), coded_((size.width() + 1) & ~1, (size.height() + 1) & ~1)
{
    if (size.isEmpty() || size.width() > MaxSide || size.height() > MaxSide)
        throw UsageError(QStringLiteral("cannot write %1: a video of %2x%3 pixels (1 to %4 on each side)")
                             .arg(path).arg(size.width()).arg(size.height()).arg(MaxSide).toStdString());
    const bool mp4 = container == VideoContainer::Mp4;
    // 4:4:4 is stored as RGB without loss: every pixel as drawn.
    const bool rgb = options.chroma == AnimationOptions::Chroma::Rgb444;
    const AVPixelFormat pixelFormat = !rgb ? AV_PIX_FMT_YUV420P : mp4 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_GBRP;
    QuietenFfmpeg();
    const char* encoderName = mp4 ? (rgb ? "libx264rgb" : "libx264") : "libvpx-vp9";
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder)
        throw WriteError(QStringLiteral("cannot write %1: this FFmpeg has no %2 encoder").arg(path, QLatin1String(encoderName)).toStdString());

    file_.emplace(path);
    OpenOutput(container);
    AddStream(encoder, pixelFormat, rgb);
    OpenCodec(encoder, mp4, rgb);
    Check(avformat_write_header(av_.format, nullptr), "header");
    AllocateFrame(pixelFormat, rgb);
}

void VideoWriter::OpenOutput(VideoContainer container)
{
    Check(avformat_alloc_output_context2(&av_.format, nullptr, container == VideoContainer::Mp4 ? "mp4" : "webm",
                                         nullptr),
          "container");
    auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    av_.io = buffer ? avio_alloc_context(buffer, IoBufferSize, 1, this, nullptr, WritePacket, Seek) : nullptr;
    if (!av_.io) {
        av_free(buffer);
        Fail(QStringLiteral("out of memory"));
    }
    av_.format->pb = av_.io;
    av_.format->flags |= AVFMT_FLAG_CUSTOM_IO;
}

void VideoWriter::AddStream(const AVCodec* encoder, AVPixelFormat pixelFormat, bool rgb)
{
    av_.stream = avformat_new_stream(av_.format, nullptr);
    av_.codec = avcodec_alloc_context3(encoder);
    if (!av_.stream || !av_.codec)
        Fail(QStringLiteral("out of memory"));

    AVCodecContext& c = *av_.codec;
    c.width = coded_.width();
    c.height = coded_.height();
    c.pix_fmt = pixelFormat;
    c.time_base = AVRational{1, 1000};
    // Only a hint, for the level x264 writes (from the time base alone it would
    // assume 1000 frames a second and claim a level players refuse).
    c.framerate = AVRational{25, 1};
    c.color_primaries = AVCOL_PRI_BT709;
    if (rgb) {
        c.color_range = AVCOL_RANGE_JPEG;
        c.colorspace = AVCOL_SPC_RGB;
        c.color_trc = AVCOL_TRC_IEC61966_2_1;   // sRGB, as drawn
    } else {
        c.color_range = AVCOL_RANGE_MPEG;
        c.colorspace = AVCOL_SPC_BT709;
        c.color_trc = AVCOL_TRC_BT709;
    }
    c.thread_count = QThread::idealThreadCount();
    if (av_.format->oformat->flags & AVFMT_GLOBALHEADER)
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

void VideoWriter::OpenCodec(const AVCodec* encoder, bool mp4, bool rgb)
{
    AVDictionary* settings = nullptr;
    if (mp4) {
        av_dict_set(&settings, "preset", "veryfast", 0);
        av_dict_set(&settings, "tune", "zerolatency", 0);
        av_dict_set(&settings, "x264-params", "sliced-threads=0", 0);
        av_dict_set(&settings, rgb ? "qp" : "crf", rgb ? "0" : "18", 0);   // qp 0: lossless
    } else {
        av_dict_set(&settings, "deadline", "realtime", 0);
        av_dict_set(&settings, "cpu-used", "7", 0);
        if (rgb) {
            av_dict_set(&settings, "lossless", "1", 0);
        } else {
            av_dict_set(&settings, "crf", "30", 0);
            av_dict_set(&settings, "b", "0", 0);
        }
        av_dict_set(&settings, "row-mt", "1", 0);
        av_dict_set(&settings, "lag-in-frames", "0", 0);
    }
    const int opened = avcodec_open2(av_.codec, encoder, &settings);
    // Whatever is left was not taken by the encoder: a misspelt setting.
    const AVDictionaryEntry* unused = av_dict_get(settings, "", nullptr, AV_DICT_IGNORE_SUFFIX);
    const QString unusedName = unused ? QString::fromUtf8(unused->key) : QString();
    av_dict_free(&settings);
    Check(opened, encoder->name);
    if (!unusedName.isEmpty())
        Fail(QStringLiteral("%1 does not know the setting %2").arg(QLatin1String(encoder->name), unusedName));

    Check(avcodec_parameters_from_context(av_.stream->codecpar, av_.codec), "stream");
    av_.stream->time_base = av_.codec->time_base;
}

void VideoWriter::AllocateFrame(AVPixelFormat pixelFormat, bool rgb)
{
    av_.frame = av_frame_alloc();
    av_.packet = av_packet_alloc();
    if (!av_.frame || !av_.packet)
        Fail(QStringLiteral("out of memory"));
    av_.frame->format = pixelFormat;
    av_.frame->width = coded_.width();
    av_.frame->height = coded_.height();
    Check(av_frame_get_buffer(av_.frame, 0), "frame");

    converter_.emplace(coded_, pixelFormat, !rgb);
    if (!converter_->Valid())
        Fail(QStringLiteral("no conversion to %1").arg(QLatin1String(av_get_pix_fmt_name(pixelFormat))));

    if (coded_ != size_) {
        padded_ = QImage(coded_, QImage::Format_RGB32);
        if (padded_.isNull())
            Fail(QStringLiteral("out of memory"));
        padded_.fill(Qt::black);
    }
}

void VideoWriter::Fail(const QString& reason)
{
    failure_ = QStringLiteral("cannot write %1: %2").arg(path_, reason).toStdString();
    throw WriteError(failure_);
}

void VideoWriter::Check(int result, const char* what)
{
    if (result >= 0)
        return;
    // A failed write surfaces in FFmpeg as a generic I/O error; the file knows why.
    if (file_ && file_->Failed())
        Fail(file_->Reason());
    Fail(QStringLiteral("%1: %2").arg(QLatin1String(what), AvErrorText(result)));
}

void VideoWriter::CheckUsable() const
{
    if (!failure_.empty())
        throw WriteError(failure_);
    if (finished_)
        throw Error(QStringLiteral("cannot write %1: the animation is already finished").arg(path_).toStdString());
}

int VideoWriter::WritePacket(void* opaque, uint8_t* data, int size)
{
    return static_cast<VideoWriter*>(opaque)->file_->Write(data, size) ? size : AVERROR(EIO);
}

int64_t VideoWriter::Seek(void* opaque, int64_t offset, int whence)
{
    TargetFile& file = *static_cast<VideoWriter*>(opaque)->file_;
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return file.Size();
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.Position() : whence == SEEK_END ? file.Size() : -1;
    if (base < 0)
        return AVERROR(EINVAL);
    return file.Seek(base + offset) ? base + offset : AVERROR(EIO);
}

void VideoWriter::AddFrame(const QImage& input, int durationMs)
{
    CheckUsable();
    const QImage frame = CheckedFrame(input, size_, durationMs, path_);
    if (durationMs == 0)
        return;

    const QImage* source = &frame;
    if (!padded_.isNull()) {
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(padded_.scanLine(y), frame.constScanLine(y), std::size_t(frame.width()) * 4);
        source = &padded_;
    }
    // Should the encoder still hold the picture, this gives a copy of it to
    // change, so the rows that stay keep their values either way.
    Check(av_frame_make_writable(av_.frame), "frame");
    converter_->Convert(*source, av_.frame);

    av_.frame->pts = nextPts_;
    durations_[nextPts_] = durationMs;
    nextPts_ += durationMs;
    ++frames_;
    Encode(av_.frame);
}

void VideoWriter::Encode(AVFrame* frame)
{
    Check(avcodec_send_frame(av_.codec, frame), "encoder");
    for (;;) {
        const int received = avcodec_receive_packet(av_.codec, av_.packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        Check(received, "encoder");
        // Packets leave the encoder in decoding order; each still knows its frame's start.
        const auto duration = durations_.find(av_.packet->pts);
        if (duration != durations_.end()) {
            av_.packet->duration = duration->second;
            durations_.erase(duration);
        }
        av_packet_rescale_ts(av_.packet, av_.codec->time_base, av_.stream->time_base);
        av_.packet->stream_index = av_.stream->index;
        Check(av_interleaved_write_frame(av_.format, av_.packet), "muxer");
    }
}

void VideoWriter::Finish()
{
    CheckUsable();
    if (frames_ == 0)
        throw Error(QStringLiteral("cannot write %1: an animation without frames").arg(path_).toStdString());
    Encode(nullptr);
    Check(av_write_trailer(av_.format), "trailer");
    avio_flush(av_.io);
    Check(av_.io->error, "flush");
    if (!file_->Commit())
        Fail(file_->Reason());
    finished_ = true;
}

} // namespace

std::unique_ptr<AnimationWriter> OpenVideoWriter(const QString& path, QSize size, const AnimationOptions& options,
                                                 VideoContainer container)
{
    return std::make_unique<VideoWriter>(path, size, options, container);
}

} // namespace lumorra
