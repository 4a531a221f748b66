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
// Timing, for slide programs and hardware players: a constant frame rate,
// 1000 / frameMs frames a second (25 by default), timestamps counted in frames
// (time base frameMs / 1000 s). A frame lasting several frame times is sent
// to the encoder that many times, and so is the finished picture for its hold:
// a repeated picture costs a few bytes, and every player shows it for as long
// as it should (a long last packet alone is cut short by some). Each frame
// ends at the frame nearest to the sum of the durations so far, so the file
// lasts that sum to within half a frame; a frame of 0 ms, or one that ends
// within the frame before, is left out.
//
// The H.264 stream declares the lowest level that its size and frame rate fit
// (3.1 for 1280x720 at 25 fps, 4 for 1920x1080, 5.1 for 3840x2160), and in
// 4:2:0 the encoder keeps within that level's bit rate and buffer (VBV), so
// the claim holds; the profile is High (High 4:4:4 Predictive for RGB, which
// is lossless and cannot keep to a bit rate). Odd sizes get one black row or
// column: 4:2:0 needs even ones.

#include "export/videowriter.h"

#include "export/animationfile.h"
#include "export/h264level.h"
#include "export/usageerror.h"
#include "export/writeerror.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/rational.h>
}

#include <QByteArray>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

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

} // namespace

std::unique_ptr<AnimationWriter> OpenVideoWriter(const QString& path, QSize size, const AnimationOptions& options,
                                                 VideoContainer container)
{
    return std::make_unique<VideoWriter>(path, size, options, container);
}

VideoWriter::VideoWriter(const QString& path, QSize size, const AnimationOptions& options,
                         VideoContainer container)
    : path_(path), size_(size), coded_((size.width() + 1) & ~1, (size.height() + 1) & ~1),
      frameMs_(options.frameMs), holdMs_(options.holdMs)
{
    if (size.isEmpty() || size.width() > MaxSide || size.height() > MaxSide)
        throw UsageError(QStringLiteral("cannot write %1: a video of %2x%3 pixels (1 to %4 on each side)")
                             .arg(path).arg(size.width()).arg(size.height()).arg(MaxSide).toStdString());
    if (options.frameMs < 1)
        throw UsageError(QStringLiteral("cannot write %1: a frame time of %2 ms").arg(path).arg(options.frameMs).toStdString());
    if (options.holdMs < 0)
        throw UsageError(QStringLiteral("cannot write %1: a hold time of %2 ms").arg(path).arg(options.holdMs).toStdString());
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
    // One tick a frame: frameMs / 1000 s, in lowest terms (1/25 for 40 ms).
    av_reduce(&c.time_base.num, &c.time_base.den, frameMs_, 1000, INT_MAX);
    c.framerate = AVRational{c.time_base.den, c.time_base.num};
    av_.stream->avg_frame_rate = c.framerate;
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
        const H264LevelLimits& level = LevelLimits(H264Level(coded_, av_q2d(av_.codec->framerate)));
        av_.codec->level = level.idc;
        av_dict_set(&settings, "preset", "veryfast", 0);
        av_dict_set(&settings, "tune", "zerolatency", 0);
        if (rgb) {
            av_dict_set(&settings, "x264-params", "sliced-threads=0", 0);
            av_dict_set(&settings, "qp", "0", 0);   // lossless
        } else {
            av_dict_set(&settings, "profile", "high", 0);
            // High profile's limits: 5/4 of the level's bit rate and buffer.
            const QByteArray params = QStringLiteral("sliced-threads=0:vbv-maxrate=%1:vbv-bufsize=%2")
                                          .arg(qint64(level.bitRate) * 5 / 4)
                                          .arg(qint64(level.buffer) * 5 / 4)
                                          .toLatin1();
            av_dict_set(&settings, "x264-params", params.constData(), 0);
            av_dict_set(&settings, "crf", "18", 0);
        }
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
    // On the encoder's thread the error travels to the caller's next call instead.
    const std::string failure = QStringLiteral("cannot write %1: %2").arg(path_, reason).toStdString();
    if (!encoding_.OnWorker())
        failure_ = failure;
    throw WriteError(failure);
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
    encoding_.RaiseIfFailed();
    if (!failure_.empty())
        throw WriteError(failure_);
    if (finished_)
        throw Error(QStringLiteral("cannot write %1: the animation is already finished").arg(path_).toStdString());
}

int VideoWriter::WritePacket(void* opaque, std::uint8_t* data, int size)
{
    return static_cast<VideoWriter*>(opaque)->file_->Write(data, size) ? size : AVERROR(EIO);
}

std::int64_t VideoWriter::Seek(void* opaque, std::int64_t offset, int whence)
{
    TargetFile& file = *static_cast<VideoWriter*>(opaque)->file_;
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return file.Size();
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.Position() : whence == SEEK_END ? file.Size() : -1;
    if (base < 0)
        return AVERROR(EINVAL);
    return file.Seek(base + offset) ? base + offset : AVERROR(EIO);
}

void VideoWriter::AddFrame(const QImage& frame, int durationMs)
{
    AddChangedFrame(frame, durationMs, {});
}

void VideoWriter::AddChangedFrame(const QImage& input, int durationMs, const RowSpans& changed)
{
    CheckUsable();
    const QImage frame = CheckedFrame(input, size_, durationMs, path_);
    const RowSpans mayDiffer = MayDiffer(changed, durationMs);
    if (durationMs == 0)
        return;
    Convert(frame, mayDiffer);
    elapsedMs_ += durationMs;
    lastMs_ = durationMs;
    ++frames_;
    const std::int64_t endTick = TickAt(elapsedMs_);
    lastSent_ = endTick > asked_;
    if (!lastSent_)
        return;
    asked_ = endTick;
    encoding_.Put({endTick});
}

RowSpans VideoWriter::MayDiffer(const RowSpans& changed, int durationMs)
{
    // A frame of 0 ms is never converted: what it changed counts with the next one.
    if (changed.size() != std::size_t(size_.height()))
        unconverted_.reset();
    else if (unconverted_)
        for (std::size_t y = 0; y < changed.size(); ++y)
            (*unconverted_)[y].add(changed[y]);
    if (durationMs == 0)
        return {};
    RowSpans mayDiffer = unconverted_ ? std::move(*unconverted_) : RowSpans();   // empty: anywhere
    unconverted_ = RowSpans(std::size_t(size_.height()));
    return mayDiffer;
}

void VideoWriter::Convert(const QImage& frame, const RowSpans& mayDiffer)
{
    const QImage* source = &frame;
    if (!padded_.isNull()) {
        for (int y = 0; y < frame.height(); ++y)
            if (mayDiffer.empty() || !mayDiffer[std::size_t(y)].empty())
                std::memcpy(padded_.scanLine(y), frame.constScanLine(y), std::size_t(frame.width()) * 4);
        source = &padded_;
    }
    // The encoder reads av_.frame: the next frame goes into it once the
    // encoder is done with the last one. (One picture, rather than a copy
    // for the encoder beside it: converting takes a millisecond, encoding
    // ten to twenty, and every picture is 3 MB more at 1920x1080. A buffer
    // allocated on this thread and freed on the encoder's for every frame
    // also made malloc's heap grow by up to 170 MB.)
    encoding_.WaitIdle();
    // Should the encoder still hold a reference to the picture, this gives a
    // copy of it to change. (Not Check: the file is the encoder thread's.)
    if (const int writable = av_frame_make_writable(av_.frame); writable < 0)
        Fail(QStringLiteral("frame: %1").arg(AvErrorText(writable)));
    converter_->Convert(*source, av_.frame, mayDiffer);
}

void VideoWriter::SendUntil(AVFrame* picture, std::int64_t endTick)
{
    // The same picture again: the encoder keeps its own reference to it.
    while (ticks_ < endTick) {
        picture->pts = ticks_++;
        Encode(picture);
    }
}

void VideoWriter::Encode(AVFrame* frame)
{
    Check(avcodec_send_frame(av_.codec, frame), "encoder");
    for (;;) {
        const int received = avcodec_receive_packet(av_.codec, av_.packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        Check(received, "encoder");
        av_.packet->duration = 1;   // one frame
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
    // The finished picture stays for the hold (or its own time, when longer),
    // and is on screen for one frame at least.
    encoding_.Finish();
    const std::int64_t end = TickAt(elapsedMs_ + std::max(holdMs_, lastMs_) - lastMs_);
    SendUntil(av_.frame, std::max(end, lastSent_ ? ticks_ : ticks_ + 1));
    Encode(nullptr);
    Check(av_write_trailer(av_.format), "trailer");
    avio_flush(av_.io);
    Check(av_.io->error, "flush");
    if (!file_->Commit())
        Fail(file_->Reason());
    finished_ = true;
}

} // namespace lumorra
