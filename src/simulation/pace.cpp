#include "simulation/pace.h"

#include "kernel/kernel.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace lumorra {

void Pace::StartRun(int pauseMs)
{
    pauseMs_ = pauseMs;
    mark_.reset();
}

void Pace::SetSingleStep(bool on)
{
    singleStep_ = on;
    mark_.reset();
}

bool Pace::HandleKey(int key)
{
    switch (key) {
    case 'e':
        SetSingleStep(!singleStep_);
        return singleStep_;
    case '+':
        if (pauseMs_ >= 2)
            pauseMs_ /= 2;
        break;
    case '-':
        // Doubled without a cap, as long as the 32-bit value holds it.
        if (pauseMs_ <= std::numeric_limits<std::int32_t>::max() / 2
            && pauseMs_ >= std::numeric_limits<std::int32_t>::min() / 2)
            pauseMs_ *= 2;
        break;
    default:
        break;
    }
    return false;
}

std::optional<Clock::TimePoint> Pace::NextDue(Clock::TimePoint now) const
{
    if (singleStep_)
        return std::nullopt;
    if (!mark_ || pauseMs_ < 0)
        return now;
    return *mark_ + std::chrono::milliseconds(pauseMs_);
}

Pace::Verdict Pace::Tick(Kernel& K)
{
    if (singleStep_) {
        if (!K.KeyWaiting())
            return {};
        // The key lets this frame through, whatever it does besides.
        HandleKey(K.ReadKeyCode());
        return {.frameDue = true};
    }
    while (K.KeyWaiting())
        if (HandleKey(K.ReadKeyCode()))
            return {.switchedToSingle = true};
    const Clock::TimePoint now = K.Time().Now();
    if (!mark_) {
        // The run's first tick (or the first after single steps): the pause
        // counts from here.
        mark_ = now;
        if (pauseMs_ >= 0)
            return {};
    }
    const Clock::TimePoint due = *mark_ + std::chrono::milliseconds(pauseMs_ < 0 ? 0 : pauseMs_);
    if (pauseMs_ >= 0 && now <= due)
        return {};
    // The next pause counts from when this frame fell due, so the pictures
    // keep their pace although ticks come a little late; a frame that came
    // later than a whole pause (a dialog was open, say) starts afresh.
    mark_ = (pauseMs_ > 0 && now - due < std::chrono::milliseconds(pauseMs_)) ? due : now;
    return {.frameDue = true};
}

} // namespace lumorra
