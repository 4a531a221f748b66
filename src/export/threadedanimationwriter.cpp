#include "export/threadedanimationwriter.h"

#include <algorithm>
#include <utility>

namespace lumorra {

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
