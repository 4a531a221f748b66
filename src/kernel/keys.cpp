// The key queue and the millisecond wait.

#include "kernel/kernel.h"

#include <chrono>

namespace lumorra {

int Kernel::ReadKeyCode()
{
    if (KeyBuffer.isEmpty())
        return 0;
    const int code = static_cast<unsigned char>(KeyBuffer.at(0));
    KeyBuffer.remove(0, 1);
    return code;
}

bool Kernel::KeyWaiting() const
{
    return !KeyBuffer.isEmpty();
}

bool Kernel::QueueKey(unsigned char code)
{
    if (KeyBuffer.size() >= 255)
        return false;
    KeyBuffer.append(static_cast<char>(code));
    return true;
}

// A wait that handles no events, for callers that really want to wait; the
// animation's pause does not use it (the run loop must stay responsive).
void Kernel::WaitMs(int ms)
{
    const Clock::TimePoint start = Time->Now();
    if (ms < 0) {
        Time->Now();
        return;
    }
    Time->WaitPast(start + std::chrono::milliseconds(ms));
}

} // namespace lumorra
