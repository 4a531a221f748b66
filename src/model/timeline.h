#pragma once
// The times of a run's frames and where the run ends.
//
// Frame k is drawn at start + k * direction * step, formed in one rounding so
// that a frame's time is the same however it is reached (stepping, going
// back, jumping), with the end clamp of each mode:
// - forward (generation): a time past the photo moment becomes 0; the frame
//   at 0 is the finished picture, unless the light was sent simultaneously,
//   in which case the run stays at 0 and never ends by itself;
// - backward (reconstruction): the first frame that reaches the end time (the
//   emission of the last row's first point) is drawn exactly at that end time,
//   and that frame is the finished picture.

#include <cstdint>
#include <optional>

namespace lumorra {

class RunTimeline {
public:
    RunTimeline() = default;
    RunTimeline(bool forward, bool simultaneous, double start, double step, double endTime);

    // SimTime of frame k (k >= 0); frames past the last one stay at its time.
    double FrameTime(std::int64_t k) const;
    // Frames up to and including the last one: the finished picture, or with
    // simultaneous emission the first frame at the photo moment. Empty when the
    // run never gets there (a zero time step) or would take more than 2^53 frames.
    std::optional<std::int64_t> FrameCount() const { return count_; }
    // The first frame at or past time t in the run's direction, kept within
    // the run: where a run shown at t goes on in another timeline.
    std::int64_t FrameAt(double t) const;
    // Index of the last frame, or empty as FrameCount.
    std::optional<std::int64_t> LastFrame() const;
    // Whether the run's last frame ends it (false with simultaneous emission).
    bool EndsByItself() const { return !simultaneous_ || !forward_; }
    double StartTime() const { return start_; }
    double EndTime() const { return end_; }
    double Step() const { return step_; }

    bool operator==(const RunTimeline&) const = default;

private:
    double Raw(std::int64_t k) const;

    bool forward_ = true, simultaneous_ = false;
    double start_ = 0, step_ = 0, end_ = 0;
    // Backward: the first frame that reaches the end time.
    std::optional<std::int64_t> reach_;
    std::optional<std::int64_t> count_;
};

} // namespace lumorra
