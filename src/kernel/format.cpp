// Number formatting: FormatReal turns a real into text in a NumberFormat.

#include "kernel/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumorra {

namespace {

// Wider fields than this only come from a broken format; they are narrowed
// rather than filling memory with blanks. Decimals are held to what a double
// can tell apart.
constexpr long long MaxFieldWidth = 4096;
constexpr int MaxDecimals = 10;

QString RightAligned(const std::string& text, long long width)
{
    width = std::min(width, MaxFieldWidth);
    QString result = QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (width > result.size())
        result.prepend(QString(qsizetype(width - result.size()), QLatin1Char(' ')));
    return result;
}

// |value| with `decimals` digits after the point. The magnitude is first
// written with 18 significant digits (rounded to nearest by the C library);
// the kept digits are then rounded half away from zero on the first dropped one.
std::string FixedMagnitude(double magnitude, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", magnitude);
    // buf is "D.DDDDDDDDDDDDDDDDDe[+-]X..."
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 17);
    const int exponent = std::atoi(buf + 20);  // the first digit stands for 10^exponent

    // Digits kept: those down to the 10^-decimals place.
    const long long keep = static_cast<long long>(exponent) + decimals + 1;
    std::string kept;
    if (keep >= static_cast<long long>(digits.size())) {
        kept = digits + std::string(std::size_t(keep - static_cast<long long>(digits.size())), '0');
    } else if (keep <= 0) {
        // All significant digits lie below the last kept place; only a first
        // digit right after it can round up.
        kept = (keep == 0 && digits[0] >= '5') ? "1" : "0";
    } else {
        kept = digits.substr(0, std::size_t(keep));
        if (digits[std::size_t(keep)] >= '5') {
            std::size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9')
                kept[--i] = '0';
            if (i == 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[i - 1];
        }
    }
    // kept now holds the number in units of 10^-decimals.
    if (kept.size() <= std::size_t(decimals))
        kept.insert(0, std::size_t(decimals) + 1 - kept.size(), '0');
    kept.insert(kept.size() - std::size_t(decimals), 1, '.');
    return kept;
}

} // namespace

QString FormatReal(double value, NumberFormat format)
{
    const long long width = std::clamp<long long>(format.width, -MaxFieldWidth, MaxFieldWidth);
    const int decimals = std::min(format.decimals, MaxDecimals);

    if (decimals >= 1) {
        const long long field = width + decimals + 2;
        if (!std::isfinite(value))
            return RightAligned("?", field);
        std::string text = FixedMagnitude(std::fabs(value), decimals);
        if (value < 0)
            text.insert(text.begin(), '-');
        return RightAligned(text, field);
    }

    if (!std::isfinite(value))
        return RightAligned("?", width);
    // Integer path: nearest, a half going to the even neighbour.
    double rounded = std::nearbyint(value);
    if (rounded == 0)
        rounded = 0;  // no "-0"
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    return RightAligned(buf, width);
}

} // namespace lumorra
