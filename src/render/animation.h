#pragma once
// Writers that turn a run's frames into one animation file (GIF, MP4 or WebM).
// Frames are streamed: each is encoded as it comes, none are collected. Nothing
// exists at the target path until Finish() succeeds; the data goes to a
// temporary file beside it that is renamed into place at the end.

#include "render/errors.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace lumorra {

struct AnimationOptions {
    // GIF: how many times the animation plays; 0 plays it forever.
    int loopCount = 0;
    // GIF: how long the last (finished) picture stays before the loop starts
    // again, unless the last frame's own duration is longer.
    int holdMs = 2000;
    // Video: 4:2:0 plays everywhere; 4:4:4 keeps the colours of thin lines but
    // not every player takes it (see videowriter.cpp).
    enum class Chroma { Yuv420, Yuv444 };
    Chroma chroma = Chroma::Yuv420;
};

class AnimationWriter {
public:
    virtual ~AnimationWriter();   // without Finish(): the temporary file is removed
    AnimationWriter() = default;
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;

    // A frame of the size given at opening, shown for durationMs (>= 0).
    // Raises WriteError when the file cannot be written; the writer is then
    // spent and every later call raises the same error.
    virtual void AddFrame(const QImage& frame, int durationMs) = 0;
    // Flushes the encoder, writes the end of the file and renames it into place.
    virtual void Finish() = 0;
};

// Picks the format by the extension of path (.gif, .mp4, .webm, in any case).
// Raises UsageError for another extension, an empty or oversized frame size or
// bad options, and WriteError when the file cannot be created.
std::unique_ptr<AnimationWriter> OpenAnimationWriter(const QString& path, QSize size,
                                                     const AnimationOptions& options);

// The writers behind OpenAnimationWriter, for a path whose extension is known.
std::unique_ptr<AnimationWriter> OpenGifWriter(const QString& path, QSize size,
                                               const AnimationOptions& options);
enum class VideoContainer { Mp4, WebM };
std::unique_ptr<AnimationWriter> OpenVideoWriter(const QString& path, QSize size,
                                                 const AnimationOptions& options,
                                                 VideoContainer container);

} // namespace lumorra
