#pragma once
// Writers that turn a run's frames into one animation file (GIF, MP4 or WebM).
// Frames are streamed: each is encoded as it comes, none are collected. Nothing
// exists at the target path until Finish() succeeds; the data goes to a
// temporary file beside it that is renamed into place at the end.

#include "kernel/canvas.h"
#include "export/errors.h"
#include "export/workqueue.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace lumorra {

// The frame time all three formats store exactly: 25 frames a second, a
// standard video rate, and 4 hundredths of a second in a GIF.
constexpr int DefaultFrameMs = 40;

struct AnimationOptions {
    // GIF: how many times the animation plays; 0 plays it forever.
    int loopCount = 0;
    // How long the last (finished) picture stays, unless the last frame's own
    // duration is longer: a GIF before its loop starts again, a video before
    // it ends (the picture repeated at the frame rate).
    int holdMs = 2000;
    // Video: the frame time its rate is built on (1000 / frameMs frames a
    // second, timestamps counted in frames). A frame of another duration is
    // shown for the nearest whole number of frames. A GIF keeps each frame's
    // own duration and ignores this.
    int frameMs = DefaultFrameMs;
    // Video: 4:2:0 plays everywhere but pales thin coloured lines; 4:4:4 is
    // RGB without loss, every pixel as drawn, but not every player takes it
    // (see videowriter.cpp).
    enum class Chroma { Yuv420, Rgb444 };
    Chroma chroma = Chroma::Yuv420;
};

class AnimationWriter {
public:
    virtual ~AnimationWriter();   // without Finish(): the temporary file is removed
    AnimationWriter() = default;
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;

    // A frame of the size given at opening (RGB32; other formats are
    // converted), shown for durationMs. A GIF shows it at least 20 ms, rounded
    // to 10 ms; a video shows it for whole frames (the end of each frame at
    // the frame nearest to the sum of the durations so far) and leaves out a
    // frame of 0 ms or one that ends within the frame before. Raises WriteError when the
    // file cannot be written (the writer is then spent and every later call
    // raises the same error), Error for another size or a negative duration.
    virtual void AddFrame(const QImage& frame, int durationMs) = 0;
    // As AddFrame, told that the frame differs from the one before it at most
    // within changed, one span per row (empty: anywhere): a writer that looks
    // for what changed need not look elsewhere. The first frame is written
    // whole whatever changed says.
    virtual void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed);
    // Flushes the encoder, writes the end of the file and renames it into
    // place. Raises WriteError, or Error when no frame came or it ran before.
    virtual void Finish() = 0;
    // True when the writer is done with a frame's image once AddFrame returns
    // and encodes on threads of its own: it gains nothing from a
    // ThreadedAnimationWriter.
    virtual bool EncodesApart() const { return false; }
};

// Picks the format by the extension of path (.gif, .mp4, .webm, in any case).
// Raises UsageError for another extension, an empty or oversized frame size or
// bad options, and WriteError when the file cannot be created.
std::unique_ptr<AnimationWriter> OpenAnimationWriter(const QString& path, QSize size,
                                                     const AnimationOptions& options);

// The frame time the format of path really stores when asked for frameMs
// (>= 1): a GIF rounds it to hundredths of a second, at least 20 ms; a video
// keeps it.
int StoredFrameMs(const QString& path, int frameMs);

// The H.264 level (10 for 1, 31 for 3.1, ...) that a stream of size at
// framesPerSecond needs: the lowest whose frame size, macroblock rate and
// side lengths it fits. Beyond every level: the highest, 62.
int H264Level(QSize size, double framesPerSecond);

// The writers behind OpenAnimationWriter, for a path whose extension is known.
std::unique_ptr<AnimationWriter> OpenGifWriter(const QString& path, QSize size,
                                               const AnimationOptions& options);
enum class VideoContainer { Mp4, WebM };
std::unique_ptr<AnimationWriter> OpenVideoWriter(const QString& path, QSize size,
                                                 const AnimationOptions& options,
                                                 VideoContainer container);

// Runs another writer on a worker thread behind a small queue, so that the next
// frame can be drawn while the previous ones are encoded. AddFrame copies each
// frame on entry, so the caller may draw into its image at once. An error in
// the worker is raised by the next AddFrame or by Finish. Destroying it without
// Finish() drops what is queued, waits for the frame in hand and removes the
// temporary file.
class ThreadedAnimationWriter : public AnimationWriter {
public:
    explicit ThreadedAnimationWriter(std::unique_ptr<AnimationWriter> inner, int queueFrames = 2);
    ~ThreadedAnimationWriter() override;

    void AddFrame(const QImage& frame, int durationMs) override;
    void Finish() override;
    void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed) override;
    // As AddChangedFrame, without the copy: the caller hands the image over
    // and draws the next frame elsewhere, into an image that TakeSpare gives
    // (a full frame is 8 MB at 1920x1080, and copying it costs as much as
    // drawing it). The tag comes back with the image from TakeSpare, so that
    // the caller can tell what it left in it.
    void AddOwnFrame(QImage frame, int durationMs, RowSpans changed, std::uint64_t tag = 0);
    // An image of size to draw the next frame into: one the encoder is done
    // with when there is one (its pixels are as they were handed over, with
    // their tag), else a new one (its pixels undefined, tag 0).
    struct Spare {
        QImage image;
        std::uint64_t tag = 0;
    };
    Spare TakeSpare(QSize size);

private:
    struct Item {
        QImage frame;
        int durationMs = 0;
        RowSpans changed;
        std::uint64_t tag = 0;
    };

    std::unique_ptr<AnimationWriter> inner_;
    const std::size_t capacity_;
    std::mutex sparesMutex_;
    std::deque<Spare> spares_;    // encoded frames, for TakeSpare
    bool finished_ = false;       // Finish was called: the worker is gone
    std::exception_ptr finishError_;   // what the inner writer's Finish raised
    WorkQueue<Item> queue_;       // last: its worker goes first
};

} // namespace lumorra
