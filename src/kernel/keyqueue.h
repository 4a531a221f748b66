#pragma once
// The keys pressed and not yet read, oldest first: the window queues them,
// the run reads them (Kernel::QueueKey, ReadKeyCode). At most Capacity wait;
// a key beyond that is dropped.

#include <QByteArray>

namespace lumorra {

class KeyQueue {
public:
    static constexpr int Capacity = 255;

    // Appends a key code unless Capacity are pending; false when it was dropped.
    bool Queue(unsigned char code);
    // The oldest code, taken off the queue; 0 when none waits.
    int Read();
    bool Waiting() const { return !codes_.isEmpty(); }
    int Count() const { return int(codes_.size()); }
    // The codes waiting, oldest first.
    const QByteArray& Pending() const { return codes_; }

private:
    QByteArray codes_;
};

} // namespace lumorra
