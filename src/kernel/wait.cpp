// The millisecond wait.

#include "kernel/kernel.h"

#include <chrono>

namespace lumorra {

// A wait that handles no events, for callers that really want to wait; the
// animation's pause does not use it (the run loop must stay responsive).
void Kernel::WaitMs(int ms)
{
    const Clock::TimePoint start = clock_->Now();
    if (ms < 0) {
        clock_->Now();
        return;
    }
    clock_->WaitPast(start + std::chrono::milliseconds(ms));
}

} // namespace lumorra
