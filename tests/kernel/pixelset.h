#pragma once
// Pixels as sets of (x, y), so that a drawing can be compared with the exact
// pixels it should cover.
#include "kernel/canvas.h"

#include <set>
#include <utility>

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of c that differ from the background.
inline PixelSet Painted(const lumorra::Canvas& c, lumorra::PackedColor background = lumorra::Pack(255, 255, 255))
{
    PixelSet s;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) != background)
                s.insert({x, y});
    return s;
}

// All pixels of a rectangle, its right and bottom edges included.
inline PixelSet Rect(int left, int top, int right, int bottom)
{
    PixelSet s;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            s.insert({x, y});
    return s;
}
