#pragma once
// The animation writers chosen by a file's extension, and what each format
// stores of a frame time.

#include "export/animationwriter.h"

#include <QSize>
#include <QString>

#include <memory>

namespace lumorra {

// Picks the format by the extension of path (.gif, .mp4, .webm, in any case).
// Raises UsageError for another extension, an empty or oversized frame size or
// bad options, and WriteError when the file cannot be created.
std::unique_ptr<AnimationWriter> OpenAnimationWriter(const QString& path, QSize size,
                                                     const AnimationOptions& options);

// The frame time the format of path really stores when asked for frameMs
// (>= 1): a GIF rounds it to hundredths of a second, at least 20 ms; a video
// keeps it.
int StoredFrameMs(const QString& path, int frameMs);

} // namespace lumorra
