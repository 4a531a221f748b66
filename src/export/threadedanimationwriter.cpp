#include "export/threadedanimationwriter.h"

#include <algorithm>
#include <utility>

namespace lumorra {

namespace {

// Two frames on the same background differ only where either drew; empty: anywhere.
RowSpans ChangedBetween(const std::optional<Canvas::Plain>& now, const std::optional<Canvas::Plain>& before)
{
    if (!now || !before || now->background != before->background || now->drawn.size() != before->drawn.size())
        return {};
    RowSpans changed = now->drawn;
    for (std::size_t y = 0; y < changed.size(); ++y)
        changed[y].add(before->drawn[y]);
    return changed;
}

} // namespace

ThreadedAnimationWriter::ThreadedAnimationWriter(std::unique_ptr<AnimationWriter> inner, int queueFrames)
    : inner_(std::move(inner)), capacity_(std::size_t(std::clamp(queueFrames, 1, 16)))
{
    if (!inner_->EncodesApart())
        queue_.emplace(capacity_, [this](Item& item) { Encode(item); });
}

// The queue goes first, dropping what waits; then inner_ and its temporary file.
ThreadedAnimationWriter::~ThreadedAnimationWriter() = default;

void ThreadedAnimationWriter::Encode(Item& item)
{
    inner_->AddChangedFrame(item.frame, item.durationMs, item.changed);
    const std::lock_guard lock(sparesMutex_);
    spares_.push_back({std::move(item.frame), item.tag});
    if (spares_.size() > capacity_ + 1)
        spares_.pop_front();
}

void ThreadedAnimationWriter::AddFrame(const QImage& frame, int durationMs)
{
    AddChangedFrame(frame, durationMs, {});
}

void ThreadedAnimationWriter::AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed)
{
    if (!queue_)
        return inner_->AddChangedFrame(frame, durationMs, changed);
    // A deep copy: the caller's image may share its pixels with a surface it
    // goes on drawing into, even through memory Qt does not see.
    AddOwnFrame(frame.format() == QImage::Format_RGB32 ? frame.copy() : frame.convertToFormat(QImage::Format_RGB32),
                durationMs, changed);
}

void ThreadedAnimationWriter::AddOwnFrame(QImage own, int durationMs, RowSpans changed, std::uint64_t tag)
{
    if (own.format() != QImage::Format_RGB32)
        own = own.convertToFormat(QImage::Format_RGB32);
    queue_->RaiseIfFailed();
    if (finishError_)
        std::rethrow_exception(finishError_);
    if (finished_) {
        // The worker is gone, and the writer says so itself.
        inner_->AddChangedFrame(own, durationMs, changed);
        return;
    }
    queue_->Put({std::move(own), durationMs, std::move(changed), tag});
}

void ThreadedAnimationWriter::AddDrawnFrame(Canvas& surface, int durationMs)
{
    std::optional<Canvas::Plain> now = surface.plain();
    RowSpans changed = ChangedBetween(now, before_);
    const std::uint64_t tag = ++drawnFrames_;
    if (!queue_) {
        before_ = std::move(now);
        // Read before it returns: the same surface draws the next frame.
        inner_->AddChangedFrame(surface.image(), durationMs, changed);
        return;
    }
    if (now)
        handedOver_[tag] = *now;
    before_ = std::move(now);
    const QSize size = surface.image().size();
    AddOwnFrame(surface.image(), durationMs, std::move(changed), tag);
    GiveSpare(surface, size);
}

void ThreadedAnimationWriter::GiveSpare(Canvas& surface, QSize size)
{
    const Spare spare = TakeSpare(size);
    std::optional<Canvas::Plain> known;
    if (const auto it = handedOver_.find(spare.tag); spare.tag != 0 && it != handedOver_.end())
        known = std::move(it->second);
    // Spares come back oldest first: what was handed over before this one is gone.
    handedOver_.erase(handedOver_.begin(), handedOver_.upper_bound(spare.tag));
    surface.setImage(spare.image, known);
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
    if (!queue_)
        return inner_->Finish();
    finished_ = true;
    queue_->Finish();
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
