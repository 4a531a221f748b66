// The key queue, the millisecond wait and the file probe.

#include "kernel/kernel.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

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

// A wait between two pictures: handles no events, so nothing else happens
// meanwhile. The monotonic clock keeps a wait across midnight (or a change of
// the system time) exact. Most of the wait is slept; only the last
// millisecond is polled, so the deadline is still met closely.
void Kernel::WaitMs(int ms)
{
    WaitMsSince(std::chrono::steady_clock::now(), ms);
}

// Counting from an earlier moment lets the caller's own work since then
// (drawing, showing) count as part of the wait.
void Kernel::WaitMsSince(std::chrono::steady_clock::time_point start, int ms)
{
    using Clock = std::chrono::steady_clock;
    if (ms < 0)
        return;
    const auto deadline = start + std::chrono::milliseconds(ms);
    const auto wakeUp = deadline - std::chrono::milliseconds(1);
    if (Clock::now() < wakeUp)
        std::this_thread::sleep_until(wakeUp);
    while (Clock::now() <= deadline)
        std::this_thread::yield();
}

// True for an existing file that can be opened for reading; never creates or
// changes anything. A folder is not a readable file.
bool Kernel::FileReadable(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QFileInfo info(name);
    if (!info.exists() || info.isDir())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

} // namespace lumorra
