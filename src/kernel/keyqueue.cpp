/*
 * Keeps key codes as bytes, added at the end and taken from the front.
 */
#include "kernel/keyqueue.h"

namespace lumorra {

bool KeyQueue::Queue(unsigned char code)
{
    if (codes_.size() >= Capacity)
        return false;
    codes_.append(static_cast<char>(code));
    return true;
}

int KeyQueue::Read()
{
    if (codes_.isEmpty())
        return 0;
    // Through unsigned char, so that codes from 128 up do not come back negative.
    const int code = static_cast<unsigned char>(codes_.at(0));
    codes_.remove(0, 1);
    return code;
}

} // namespace lumorra
