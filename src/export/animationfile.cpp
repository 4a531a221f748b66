/*
 * Gives the animation writers one wording for a failed write and one gate that rejects a frame or
 * passes it on as RGB32.
 */
#include "export/animationfile.h"

#include "export/writeerror.h"
#include "kernel/error.h"

namespace lumorra {

void RaiseWriteError(const QString& path, const QString& reason)
{
    throw WriteError(QStringLiteral("cannot write %1: %2").arg(path, reason).toStdString());
}

QImage CheckedFrame(const QImage& frame, QSize size, int durationMs, const QString& path)
{
    if (frame.size() != size)
        throw Error(QStringLiteral("cannot write %1: a frame of %2x%3 pixels in an animation of %4x%5")
                        .arg(path).arg(frame.width()).arg(frame.height()).arg(size.width()).arg(size.height())
                        .toStdString());
    // 0 ms passes; only a negative duration is refused.
    if (durationMs < 0)
        throw Error(QStringLiteral("cannot write %1: a frame lasting %2 ms").arg(path).arg(durationMs).toStdString());
    // An RGB32 frame comes back sharing its pixels, without a copy of them.
    return frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
}

} // namespace lumorra
