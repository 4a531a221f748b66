/*
 * Picks an animation encoder by file extension, gives the encoders a target file that keeps the
 * reason of a failed write, and can run an encoder on a worker thread. There, frames pass from
 * AddFrame or AddOwnFrame through a bounded queue to Work, which encodes them in order and keeps
 * their images for TakeSpare. One mutex guards the queue, the spares, the stop flag and the error
 * while the worker runs, and one condition variable wakes both sides. An exception on the worker
 * is stored and rethrown in the caller's next AddFrame, AddOwnFrame or Finish.
 */
#include "render/animation.h"
#include "render/animationfile.h"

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
    // Cleared first, because a successful call need not reset errno: an older value would
    // otherwise be reported by Reason as the cause of this failure.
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
    // An errno of 0 means that no system call gave a reason, so Qt's own text is used.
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
    // An RGB32 frame comes back sharing its pixels with the argument, which costs no copy;
    // TakeSpare's isDetached test has to allow for such sharing.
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

// A queueFrames of 0 or less becomes 1; with a capacity of 0, AddOwnFrame would wait for room that
// never comes.
ThreadedAnimationWriter::ThreadedAnimationWriter(std::unique_ptr<AnimationWriter> inner, int queueFrames)
    : inner_(std::move(inner)), capacity_(std::size_t(std::clamp(queueFrames, 1, 16)))
{
    worker_ = std::thread([this] { Work(); });
}

ThreadedAnimationWriter::~ThreadedAnimationWriter()
{
    {
        std::lock_guard lock(mutex_);
        // Dropping the waiting frames lets the worker stop after the one in hand; Work would
        // otherwise encode the whole queue first.
        queue_.clear();
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
    // inner_ goes next and takes its temporary file with it.
}

void ThreadedAnimationWriter::Work()
{
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            // A stop request alone does not end the loop: the worker returns only once the queue
            // is empty, so Finish still gets every queued frame encoded.
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        // Wakes a caller waiting for room. The encoding below runs without the lock, so that
        // frames can be queued meanwhile.
        changed_.notify_all();
        try {
            inner_->AddFrame(item.frame, item.durationMs);
            std::lock_guard lock(mutex_);
            spares_.push_back(std::move(item.frame));
            // With a capacity of 2, three spares are kept, and a fourth pushes out the oldest.
            if (spares_.size() > capacity_ + 1)
                spares_.pop_front();
        } catch (...) {
            // The lock taken in the try block is already released by unwinding, so this cannot
            // deadlock. Waking the caller matters, since no frame will be taken from the queue
            // again.
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            queue_.clear();
            changed_.notify_all();
            return;
        }
    }
}

// Call it with mutex_ held or after the worker has been joined. error_ is never cleared, so later
// calls raise the same error.
void ThreadedAnimationWriter::RaiseIfFailed()
{
    if (error_)
        std::rethrow_exception(error_);
}

void ThreadedAnimationWriter::AddFrame(const QImage& frame, int durationMs)
{
    // A deep copy: the caller's image may share its pixels with a surface it
    // goes on drawing into, even through memory Qt does not see.
    AddOwnFrame(frame.format() == QImage::Format_RGB32 ? frame.copy() : frame.convertToFormat(QImage::Format_RGB32),
                durationMs);
}

void ThreadedAnimationWriter::AddOwnFrame(QImage own, int durationMs)
{
    if (own.format() != QImage::Format_RGB32)
        own = own.convertToFormat(QImage::Format_RGB32);
    std::unique_lock lock(mutex_);
    RaiseIfFailed();
    if (stopping_) {
        // Finished: the worker is gone, and the writer says so itself.
        lock.unlock();
        inner_->AddFrame(own, durationMs);
        return;
    }
    // Blocks the caller while the queue is full, which bounds the memory used. An error ends the
    // wait too, hence the second check after it.
    changed_.wait(lock, [this] { return queue_.size() < capacity_ || error_; });
    RaiseIfFailed();
    queue_.push_back({std::move(own), durationMs});
    lock.unlock();
    changed_.notify_all();
}

// The returned image holds an old frame or uninitialised pixels, so the caller must paint all of
// it.
QImage ThreadedAnimationWriter::TakeSpare(QSize size)
{
    {
        std::lock_guard lock(mutex_);
        for (auto it = spares_.begin(); it != spares_.end(); ++it) {
            // Only one that nothing else shares (the encoder may still keep the
            // last frame to compare the next one with).
            if (it->size() == size && it->isDetached()) {
                QImage spare = std::move(*it);
                spares_.erase(it);
                return spare;
            }
        }
    }
    return QImage(size, QImage::Format_RGB32);
}

void ThreadedAnimationWriter::Finish()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // After the join only this thread uses inner_, so its Finish needs no lock.
    if (worker_.joinable())
        worker_.join();
    RaiseIfFailed();
    try {
        inner_->Finish();
    } catch (...) {
        error_ = std::current_exception();
        throw;
    }
}

} // namespace lumorra
