/*
 * Both waits end with Now() strictly later than the deadline, one by real waiting, the other by
 * setting its own time.
 */
#include "kernel/clock.h"

#include <thread>

namespace lumorra {

Clock::TimePoint SteadyClock::Now() const
{
    return std::chrono::steady_clock::now();
}

void SteadyClock::WaitPast(TimePoint deadline)
{
    const TimePoint wakeUp = deadline - std::chrono::milliseconds(1);
    if (Now() < wakeUp)
        std::this_thread::sleep_until(wakeUp);
    while (Now() <= deadline)
        std::this_thread::yield();
}

SteadyClock& SteadyClock::Shared()
{
    static SteadyClock clock;
    return clock;
}

void ManualClock::WaitPast(TimePoint deadline)
{
    // A deadline already past leaves now_ alone, so waiting cannot move time back.
    if (now_ <= deadline)
        now_ = deadline + std::chrono::nanoseconds(1);
}

} // namespace lumorra
