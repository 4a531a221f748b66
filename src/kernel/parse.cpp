// The number readers behind the dialogue's typed answers.

#include "kernel/parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace lumorra {

namespace {



std::size_t SkipBlanks(const std::string& s, std::size_t i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Answers are 8-bit texts; anything beyond Latin-1 cannot be part of a number.
bool ToLatin1(const QString& text, std::string& out)
{
    out.clear();
    out.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        out.push_back(char(c.unicode()));
    }
    return true;
}

// For a validated decimal number (digits, optional point, optional
// exponent): the number of digits its first significant digit stands before
// the point (1 for 1.5, 0 for 0.5, -2 for 0.005), with the exponent applied.
std::int64_t LeadingPlace(const char* p, const char* last)
{
    std::int64_t integerDigits = 0, leadingFractionZeros = 0;
    bool seenPoint = false, seenSignificant = false;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        seenSignificant = seenSignificant || *p != '0';
        if (!seenPoint && seenSignificant)
            ++integerDigits;
        else if (seenPoint && !seenSignificant)
            ++leadingFractionZeros;
    }
    std::int64_t exponent = 0;
    if (p != last) {
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        for (; p != last; ++p)
            exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 100000000);
        if (negative)
            exponent = -exponent;
    }
    return (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
}

} // namespace

// Blanks, an optional sign and decimal digits that fit 32 bits; or, without a
// sign, up to 32 bits of hexadecimal after "$", "x", "X", "0x" or "0X".
// Nothing may follow.
bool ParseInteger(const QString& text, std::int32_t& value)
{
    std::string s;
    if (!ToLatin1(text, s))
        return false;
    std::size_t i = SkipBlanks(s, 0);
    if (i == s.size())
        return false;

    std::size_t hexStart = std::string::npos;
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X')
        hexStart = i + 1;
    else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        hexStart = i + 2;

    if (hexStart != std::string::npos) {
        if (hexStart == s.size())
            return false;
        std::uint64_t v = 0;
        for (std::size_t j = hexStart; j < s.size(); ++j) {
            const int h = HexDigit(s[j]);
            if (h < 0)
                return false;
            v = v * 16 + std::uint64_t(h);
            if (v > 0xFFFFFFFFu)
                return false;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));  // above 0x7FFFFFFF: negative
        return true;
    }

    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        return false;
    std::int64_t v = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (!IsDigit(s[j]))
            return false;
        v = v * 10 + (s[j] - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Blanks, an optional sign, digits with an optional point and an optional
// exponent; a comma counts as the point. Nothing may follow. Read in the C
// locale whatever the user's locale says; a result beyond double's range fails,
// one too small for it becomes zero.
bool ParseReal(const QString& text, double& value)
{
    std::string s;
    if (!ToLatin1(text, s))
        return false;
    std::replace(s.begin(), s.end(), ',', '.');

    std::size_t i = SkipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;

    const char* first = s.data() + numberStart;
    const char* last = s.data() + s.size();
    double v = 0;
    const auto result = std::from_chars(first, last, v, std::chars_format::general);
    if (result.ptr != last)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the place of the first
        // significant digit tells which.
        if (LeadingPlace(first, last) > 0)
            return false;  // overflow
        v = 0;             // underflow
    } else if (result.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

} // namespace lumorra
