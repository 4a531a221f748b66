#pragma once
// Number conversions shared by the kernel and its callers: integers held at
// the int range instead of wrapping, and the width.decimals code of FormatReal
// and the axis labels.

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

// A width.decimals code: 2.1 is a field of width 2 with one decimal. The
// fraction is read in floating point on the double, so 3.25 gives two decimals
// (2.5 rounds to even) and 4.04 none.
struct WidthDecimals {
    double width;   // the code cut towards zero
    int decimals;   // -10 to 10; below 1 means a whole number
};

inline WidthDecimals DecodeWidthDecimals(double code)
{
    if (!std::isfinite(code))
        return {code, 0};
    const double width = std::trunc(code);
    return {width, int(std::nearbyint((code - width) * 10.0))};
}

} // namespace lumorra
