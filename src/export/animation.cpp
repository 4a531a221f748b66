#include "export/animation.h"
#include "export/animationfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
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
    // Unbuffered, so that a failing write (a full disk) fails at once, with
    // its reason; the writers buffer what they write themselves.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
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
    // The last buffered bytes are written here: a full disk may show only now.
    errno = 0;
    if (file_.commit())
        return true;
    errno_ = errno;
    return false;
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

void AnimationWriter::AddChangedFrame(const QImage& frame, int durationMs, const RowSpans&)
{
    AddFrame(frame, durationMs);
}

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

int StoredFrameMs(const QString& path, int frameMs)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return int(GifDelayCs(frameMs) * 10);
    return frameMs;
}

ThreadedAnimationWriter::ThreadedAnimationWriter(std::unique_ptr<AnimationWriter> inner, int queueFrames)
    : inner_(std::move(inner)), capacity_(std::size_t(std::clamp(queueFrames, 1, 16))),
      queue_(capacity_, [this](Item& item) {
          inner_->AddChangedFrame(item.frame, item.durationMs, item.changed);
          const std::lock_guard lock(sparesMutex_);
          spares_.push_back({std::move(item.frame), item.tag});
          if (spares_.size() > capacity_ + 1)
              spares_.pop_front();
      })
{
}

// The queue goes first, dropping what waits; then inner_ and its temporary file.
ThreadedAnimationWriter::~ThreadedAnimationWriter() = default;

void ThreadedAnimationWriter::AddFrame(const QImage& frame, int durationMs)
{
    AddChangedFrame(frame, durationMs, {});
}

void ThreadedAnimationWriter::AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed)
{
    // A deep copy: the caller's image may share its pixels with a surface it
    // goes on drawing into, even through memory Qt does not see.
    AddOwnFrame(frame.format() == QImage::Format_RGB32 ? frame.copy() : frame.convertToFormat(QImage::Format_RGB32),
                durationMs, changed);
}

void ThreadedAnimationWriter::AddOwnFrame(QImage own, int durationMs, RowSpans changed, std::uint64_t tag)
{
    if (own.format() != QImage::Format_RGB32)
        own = own.convertToFormat(QImage::Format_RGB32);
    queue_.RaiseIfFailed();
    if (finishError_)
        std::rethrow_exception(finishError_);
    if (finished_) {
        // The worker is gone, and the writer says so itself.
        inner_->AddChangedFrame(own, durationMs, changed);
        return;
    }
    queue_.Put({std::move(own), durationMs, std::move(changed), tag});
}

ThreadedAnimationWriter::Spare ThreadedAnimationWriter::TakeSpare(QSize size)
{
    {
        const std::lock_guard lock(sparesMutex_);
        for (auto it = spares_.begin(); it != spares_.end(); ++it) {
            // Only one that nothing else shares (the encoder may still keep the
            // last frame to compare the next one with).
            if (it->image.size() == size && it->image.isDetached()) {
                Spare spare = std::move(*it);
                spares_.erase(it);
                return spare;
            }
        }
    }
    return {QImage(size, QImage::Format_RGB32), 0};
}

void ThreadedAnimationWriter::Finish()
{
    finished_ = true;
    queue_.Finish();
    if (finishError_)
        std::rethrow_exception(finishError_);
    // Spent when it fails: every later call raises the same error.
    try {
        inner_->Finish();
    } catch (...) {
        finishError_ = std::current_exception();
        throw;
    }
}

} // namespace lumorra
