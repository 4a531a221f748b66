#pragma once
// Packed colours and the sixteen named colour indices.

#include <QRgb>
#include <cstdint>

namespace lumorra {

// A colour in the packed layout the program's tables use: red in bits 0-7,
// green in 8-15, blue in 16-23 (so hex 0000FF is pure red, FF0000 pure blue).
using PackedColor = std::uint32_t;

constexpr PackedColor Pack(int r, int g, int b)
{
    return PackedColor(r & 0xFF) | (PackedColor(g & 0xFF) << 8) | (PackedColor(b & 0xFF) << 16);
}
constexpr int RedOf(PackedColor c) { return int(c & 0xFF); }
constexpr int GreenOf(PackedColor c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(PackedColor c) { return int((c >> 16) & 0xFF); }
inline QRgb ToQRgb(PackedColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
inline PackedColor FromQRgb(QRgb c) { return Pack(qRed(c), qGreen(c), qBlue(c)); }

// Colour indices of the basic colours; no operation changes them.
constexpr int ColorBlack = 0;
constexpr int ColorBlue = 1;
constexpr int ColorGreen = 2;
constexpr int ColorCyan = 3;
constexpr int ColorRed = 4;
constexpr int ColorMagenta = 5;
constexpr int ColorBrown = 6;
constexpr int ColorLightGray = 7;
constexpr int ColorDarkGray = 8;
constexpr int ColorLightBlue = 9;
constexpr int ColorLightGreen = 10;
constexpr int ColorLightCyan = 11;
constexpr int ColorLightRed = 12;
constexpr int ColorLightMagenta = 13;
constexpr int ColorYellow = 14;
constexpr int ColorWhite = 15;

} // namespace lumorra
