/*
 * Maps a path's extension to a writer and to the frame time that format keeps. Both functions
 * compare the suffix regardless of case, so a file opened as a GIF also has its time rounded as
 * one.
 */
#include "export/animation.h"

#include "export/gifwriter.h"
#include "export/usageerror.h"
#include "export/videowriter.h"

#include <QFileInfo>

namespace lumorra {

std::unique_ptr<AnimationWriter> OpenAnimationWriter(const QString& path, QSize size,
                                                     const AnimationOptions& options)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return OpenGifWriter(path, size, options);
    if (suffix == QLatin1String("mp4"))
        return OpenVideoWriter(path, size, options, VideoContainer::Mp4);
    if (suffix == QLatin1String("webm"))
        return OpenVideoWriter(path, size, options, VideoContainer::WebM);
    throw UsageError((
        suffix.isEmpty()
            ? QStringLiteral("cannot write %1: no file extension to choose the format by (.gif, .mp4 or .webm)").arg(path)
            : QStringLiteral("cannot write %1: unknown animation format \".%2\" (use .gif, .mp4 or .webm)").arg(path, suffix))
                         .toStdString());
}

int StoredFrameMs(const QString& path, int frameMs)
{
    // GifDelayCs counts hundredths of a second, hence the factor 10: 40 ms is 4 hundredths and
    // comes back as 40.
    if (QFileInfo(path).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return int(GifDelayCs(frameMs) * 10);
    return frameMs;
}

} // namespace lumorra
