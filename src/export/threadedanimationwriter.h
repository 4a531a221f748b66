#pragma once
// Another writer run on a worker thread behind a small queue, so that the
// next frame can be drawn while the previous ones are encoded; and the one
// place that knows what an exported frame changed and which image a worker
// still holds.

#include "export/animationwriter.h"
#include "export/workqueue.h"
#include "kernel/canvas.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace lumorra {

// AddFrame copies each frame on entry, so the caller may draw into its image
// at once. An error in the worker is raised by the next AddFrame or by
// Finish. Destroying it without Finish() drops what is queued, waits for the
// frame in hand and removes the temporary file. A writer that encodes apart
// on threads of its own (EncodesApart) gets no worker: its frames go
// straight to it.
class ThreadedAnimationWriter : public AnimationWriter {
public:
    explicit ThreadedAnimationWriter(std::unique_ptr<AnimationWriter> inner, int queueFrames = 2);
    ~ThreadedAnimationWriter() override;

    void AddFrame(const QImage& frame, int durationMs) override;
    void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed) override;
    void Finish() override;

    // The frame just drawn on surface, shown for durationMs. What changed
    // since the frame before it given here is what either drew, as the
    // surface says (Canvas::plain). Behind the worker, the surface's image is
    // handed over uncopied (a full frame is 8 MB at 1920x1080, and copying it
    // costs as much as drawing it), and the surface gets an image the encoder
    // is done with to draw the next frame into, told what that image still
    // holds; without it, the writer reads the image before this returns.
    void AddDrawnFrame(Canvas& surface, int durationMs);

private:
    struct Item {
        QImage frame;
        int durationMs = 0;
        RowSpans changed;
        std::uint64_t tag = 0;   // what AddDrawnFrame knows the image by; 0: nothing
    };
    // An image the encoder is done with: its pixels as they were handed
    // over, with their tag; or a new one (pixels undefined, tag 0).
    struct Spare {
        QImage image;
        std::uint64_t tag = 0;
    };

    void AddOwnFrame(QImage frame, int durationMs, RowSpans changed, std::uint64_t tag = 0);
    void Encode(Item& item);
    Spare TakeSpare(QSize size);
    // Gives surface a spare image of size, with what is known of its pixels.
    void GiveSpare(Canvas& surface, QSize size);

    std::unique_ptr<AnimationWriter> inner_;
    const std::size_t capacity_;
    std::mutex sparesMutex_;
    std::deque<Spare> spares_;    // encoded frames, for TakeSpare
    bool finished_ = false;       // Finish was called: the worker is gone
    std::exception_ptr finishError_;   // what the inner writer's Finish raised
    // The caller's side of AddDrawnFrame: what the last frame drew, and what
    // each frame handed over left in its image, by tag (1 for the first).
    std::optional<Canvas::Plain> before_;
    std::map<std::uint64_t, Canvas::Plain> handedOver_;
    std::uint64_t drawnFrames_ = 0;
    std::optional<WorkQueue<Item>> queue_;   // last: its worker goes first
};

} // namespace lumorra
