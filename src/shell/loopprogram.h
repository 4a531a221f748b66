#pragma once
// What the run loop asks of the hosted program besides its step: the
// question the step reported due (asked outside the tick), and when the step
// next falls due.

#include "kernel/clock.h"

#include <optional>

namespace lumorra {

class LoopProgram {
public:
    virtual ~LoopProgram() = default;
    virtual void ShowPrompt() = 0;
    // Empty: the step waits for nothing but keys.
    virtual std::optional<Clock::TimePoint> NextDue() = 0;
};

} // namespace lumorra
