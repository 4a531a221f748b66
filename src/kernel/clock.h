#pragma once
// Where the program's time comes from. Everything that paces frames or
// measures time reads one Clock, so tests can put a ManualClock in its place
// and move time on without sleeping.

#include <chrono>

namespace lumorra {

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    // A monotonic reading: it never goes back, also not across midnight or a
    // change of the system time.
    virtual TimePoint Now() const = 0;
    // Returns once Now() is later than deadline; at once when it already is.
    virtual void WaitPast(TimePoint deadline) = 0;
};

// The machine's monotonic clock. WaitPast sleeps most of the wait and polls
// only its last millisecond, so the deadline is met closely without burning a core.
class SteadyClock final : public Clock {
public:
    TimePoint Now() const override;
    void WaitPast(TimePoint deadline) override;
    // The one real clock the program uses.
    static SteadyClock& Shared();
};

// A clock that moves only when told to. WaitPast jumps to just after the deadline.
class ManualClock final : public Clock {
public:
    ManualClock() = default;
    explicit ManualClock(TimePoint start) : now_(start) {}
    TimePoint Now() const override { return now_; }
    void WaitPast(TimePoint deadline) override;
    void Advance(std::chrono::nanoseconds by) { now_ += by; }
    void AdvanceMs(long long ms) { Advance(std::chrono::milliseconds(ms)); }

private:
    // Not the epoch: tests subtract durations from the start without underflow.
    TimePoint now_ = TimePoint(std::chrono::hours(24 * 365));
};

} // namespace lumorra
