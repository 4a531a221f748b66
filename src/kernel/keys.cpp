// The key queue, the millisecond wait and the file probe.

#include "kernel/kernel.h"

#include <QFile>
#include <QFileInfo>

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

// True for an existing regular file (or a link to one) that can be opened for
// reading; never creates or changes anything. The type is decided before the
// open: opening a FIFO for reading waits for a writer, and a device or socket
// is no file to show, so only regular files get that far.
bool Kernel::FileReadable(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (!QFileInfo(name).isFile())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

} // namespace lumorra
