#pragma once
// A writer that turns a run's frames into one animation file (GIF, MP4 or
// WebM). Frames are streamed: each is encoded as it comes, none are collected.
// Nothing exists at the target path until Finish() succeeds; the data goes to
// a temporary file beside it that is renamed into place at the end.

#include "kernel/canvas.h"

#include <QImage>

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
    // ThreadedAnimationWriter's worker.
    virtual bool EncodesApart() const { return false; }
};

} // namespace lumorra
