#include "render/animation.h"
#include "render/animationfile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace lumorra {

namespace {

std::string Str(const QString& s) { return s.toStdString(); }

} // namespace

void RaiseWriteError(const QString& path, const QString& reason)
{
    throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, reason)));
}

TargetFile::TargetFile(const QString& path) : file_(path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        RaiseWriteError(path, info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("not a regular file"));
    if (!info.absoluteDir().exists())
        RaiseWriteError(path, QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (!file_.open(QIODevice::WriteOnly))
        RaiseWriteError(path, file_.errorString());
}

bool TargetFile::Write(const void* data, qint64 size)
{
    errno = 0;
    if (file_.write(static_cast<const char*>(data), size) == size)
        return true;
    failed_ = true;
    errno_ = errno;
    return false;
}

bool TargetFile::Seek(qint64 position)
{
    errno = 0;
    if (file_.seek(position))
        return true;
    failed_ = true;
    errno_ = errno;
    return false;
}

QString TargetFile::Reason() const
{
    if (errno_ != 0)
        return QString::fromLocal8Bit(std::strerror(errno_));
    return file_.errorString();
}

bool TargetFile::Commit()
{
    errno_ = 0;
    return file_.commit();
}

QImage CheckedFrame(const QImage& frame, QSize size, int durationMs, const QString& path)
{
    if (frame.size() != size)
        throw Error(Str(QStringLiteral("cannot write %1: a frame of %2x%3 pixels in an animation of %4x%5")
                            .arg(path).arg(frame.width()).arg(frame.height()).arg(size.width()).arg(size.height())));
    if (durationMs < 0)
        throw Error(Str(QStringLiteral("cannot write %1: a frame lasting %2 ms").arg(path).arg(durationMs)));
    return frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
}

AnimationWriter::~AnimationWriter() = default;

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
    throw UsageError(Str(
        suffix.isEmpty()
            ? QStringLiteral("cannot write %1: no file extension to choose the format by (.gif, .mp4 or .webm)").arg(path)
            : QStringLiteral("cannot write %1: unknown animation format \".%2\" (use .gif, .mp4 or .webm)").arg(path, suffix)));
}

} // namespace lumorra
