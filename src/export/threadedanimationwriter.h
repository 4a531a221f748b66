#pragma once
// Another writer run on a worker thread behind a small queue.

#include "export/animationwriter.h"
#include "export/workqueue.h"
#include "kernel/canvas.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace lumorra {

// Runs another writer on a worker thread behind a small queue, so that the next
// frame can be drawn while the previous ones are encoded. AddFrame copies each
// frame on entry, so the caller may draw into its image at once. An error in
// the worker is raised by the next AddFrame or by Finish. Destroying it without
// Finish() drops what is queued, waits for the frame in hand and removes the
// temporary file.
class ThreadedAnimationWriter : public AnimationWriter {
public:
    explicit ThreadedAnimationWriter(std::unique_ptr<AnimationWriter> inner, int queueFrames = 2);
    ~ThreadedAnimationWriter() override;

    void AddFrame(const QImage& frame, int durationMs) override;
    void Finish() override;
    void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed) override;
    // As AddChangedFrame, without the copy: the caller hands the image over
    // and draws the next frame elsewhere, into an image that TakeSpare gives
    // (a full frame is 8 MB at 1920x1080, and copying it costs as much as
    // drawing it). The tag comes back with the image from TakeSpare, so that
    // the caller can tell what it left in it.
    void AddOwnFrame(QImage frame, int durationMs, RowSpans changed, std::uint64_t tag = 0);
    // An image of size to draw the next frame into: one the encoder is done
    // with when there is one (its pixels are as they were handed over, with
    // their tag), else a new one (its pixels undefined, tag 0).
    struct Spare {
        QImage image;
        std::uint64_t tag = 0;
    };
    Spare TakeSpare(QSize size);

private:
    struct Item {
        QImage frame;
        int durationMs = 0;
        RowSpans changed;
        std::uint64_t tag = 0;
    };

    std::unique_ptr<AnimationWriter> inner_;
    const std::size_t capacity_;
    std::mutex sparesMutex_;
    std::deque<Spare> spares_;    // encoded frames, for TakeSpare
    bool finished_ = false;       // Finish was called: the worker is gone
    std::exception_ptr finishError_;   // what the inner writer's Finish raised
    WorkQueue<Item> queue_;       // last: its worker goes first
};

} // namespace lumorra
