#pragma once
// MP4 (H.264) and WebM (VP9) through FFmpeg (see videowriter.cpp for the
// settings, the colours and the timing).

#include "export/animationwriter.h"
#include "export/ffmpegstate.h"
#include "export/pictureconverter.h"
#include "export/targetfile.h"
#include "export/workqueue.h"
#include "kernel/canvas.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct AVCodec;
struct AVFrame;

namespace lumorra {

enum class VideoContainer { Mp4, WebM };

// Raises UsageError for a size or options the video cannot hold, WriteError
// when the file cannot be created or FFmpeg lacks the encoder.
std::unique_ptr<AnimationWriter> OpenVideoWriter(const QString& path, QSize size, const AnimationOptions& options,
                                                 VideoContainer container);

// A frame is converted on the caller's thread, into a picture of the
// encoder's format, and the encoder works on a thread of its own: the caller
// may draw into its image as soon as AddFrame returns, and what the encoder
// reads is a YUV picture (3 MB at 1920x1080), not an RGB image (8 MB).
class VideoWriter : public AnimationWriter {
public:
    VideoWriter(const QString& path, QSize size, const AnimationOptions& options, VideoContainer container);

    void AddFrame(const QImage& frame, int durationMs) override;
    void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed) override;
    void Finish() override;
    bool EncodesApart() const override { return true; }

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
    // What differs from the last frame converted, given what changed since
    // the frame before; empty: anywhere.
    RowSpans MayDiffer(const RowSpans& changed, int durationMs);
    // Puts frame into the encoder's picture once the encoder is done with it.
    void Convert(const QImage& frame, const RowSpans& mayDiffer);
    void Encode(AVFrame* frame);
    // Sends picture until the timestamps reach endTick.
    void SendUntil(AVFrame* picture, std::int64_t endTick);
    // The tick nearest to a time since the start.
    std::int64_t TickAt(std::int64_t ms) const { return (2 * ms + frameMs_) / (2 * std::int64_t(frameMs_)); }
    static int WritePacket(void* opaque, std::uint8_t* data, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    QString path_;
    QSize size_;
    QSize coded_;              // size_ rounded up to even
    std::optional<TargetFile> file_;   // uncommitted, it removes its temporary file
    FfmpegState av_;                   // after file_, which it writes to
    std::optional<PictureConverter> converter_;
    QImage padded_;            // odd sizes: the frame with its black row or column
    // Where frames changed since the last one converted; empty: anywhere.
    std::optional<RowSpans> unconverted_;
    int frameMs_;              // one tick of the timestamps
    int holdMs_;
    std::int64_t elapsedMs_ = 0;    // the durations of the frames so far
    std::int64_t ticks_ = 0;        // frames sent to the encoder (on its thread)
    std::int64_t asked_ = 0;        // the ticks asked of it so far
    int lastMs_ = 0;           // the last frame's duration
    bool lastSent_ = false;    // whether the last frame got a tick of its own
    long frames_ = 0;
    bool finished_ = false;
    std::string failure_;

    // av_.frame for the encoder, sent until the timestamps reach endTick.
    struct Send {
        std::int64_t endTick = 0;
    };
    // Last: destroyed first, it drops what waits before the encoder and the file go.
    WorkQueue<Send> encoding_{1, [this](Send& send) { SendUntil(av_.frame, send.endTick); }};
};

} // namespace lumorra
