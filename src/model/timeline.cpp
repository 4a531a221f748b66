#include "model/timeline.h"

#include <algorithm>
#include <cmath>

namespace lumorra {

namespace {

// Beyond this many frames k * step is no longer exact in a double, and no
// one would watch them anyway.
constexpr double MaxFrames = 9007199254740992.0;  // 2^53

} // namespace

RunTimeline::RunTimeline(bool forward, bool simultaneous, double start, double step, double endTime)
    : forward_(forward), simultaneous_(simultaneous), start_(start), step_(step), end_(forward ? 0.0 : endTime)
{
    // The first k whose raw time reaches the end: an estimate, then corrected
    // against the very expression FrameTime evaluates.
    const auto reaches = [&](std::int64_t k) { return forward_ ? Raw(k) >= 0 : Raw(k) <= end_; };
    if (reaches(0)) {
        reach_ = 0;
    } else if (step_ > 0) {
        const double estimate = std::ceil(std::fabs(end_ - start_) / step_);
        if (estimate < MaxFrames) {
            std::int64_t k = std::max<std::int64_t>(1, std::int64_t(estimate));
            while (!reaches(k))
                ++k;
            while (k > 1 && reaches(k - 1))
                --k;
            reach_ = k;
        }
    }
    if (!reach_)
        return;
    const std::int64_t k = *reach_;
    if (forward_) {
        // Forward, the clamp acts on the frame itself: the frame that reaches
        // the photo moment is drawn at 0. Only a start after it draws one
        // frame before.
        count_ = (k == 0 && start_ > 0) ? 2 : k + 1;
    } else {
        // Backward, the frame that reaches the end time is drawn at it: the
        // step is chosen so that frame PictureCount does.
        count_ = k + 1;
    }
}

double RunTimeline::Raw(std::int64_t k) const
{
    return forward_ ? start_ + double(k) * step_ : start_ - double(k) * step_;
}

double RunTimeline::FrameTime(std::int64_t k) const
{
    if (k <= 0)
        return start_;
    if (forward_) {
        const double t = Raw(k);
        return t > 0 ? 0.0 : t;
    }
    if (reach_ && k >= *reach_)
        return end_;
    return Raw(k);
}

std::int64_t RunTimeline::FrameAt(double t) const
{
    const auto past = [&](std::int64_t k) { return forward_ ? FrameTime(k) >= t : FrameTime(k) <= t; };
    if (!std::isfinite(t) || !(step_ > 0) || past(0))
        return 0;
    // An estimate, then corrected against FrameTime itself.
    const std::optional<std::int64_t> last = LastFrame();
    std::int64_t k = std::int64_t(std::min(std::ceil(std::fabs(t - start_) / step_), MaxFrames));
    if (last)
        k = std::min(k, *last);
    while (k > 0 && past(k - 1))
        --k;
    while (!past(k) && (!last || k < *last))
        ++k;
    return k;
}

std::optional<std::int64_t> RunTimeline::LastFrame() const
{
    if (!count_)
        return std::nullopt;
    return *count_ - 1;
}

} // namespace lumorra
