#pragma once
// Number conversions shared by the kernel and its callers: integers held at
// the int range instead of wrapping, and the number format of FormatReal and
// the axis labels.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace lumorra {

// v held at the int range: pixel arithmetic done in 64 bits comes back to an
// int without wrapping round to the other side of the surface.
constexpr int SaturatedInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// v cut towards zero and held at the int range; not a number gives 0.
inline int SaturatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// How FormatReal writes a number: with one decimal or more, in a field of
// width + decimals + 2 characters; otherwise as a whole number in a field of
// width. A wider number takes the room it needs.
struct NumberFormat {
    int width = 0;
    int decimals = 0;
};

} // namespace lumorra
