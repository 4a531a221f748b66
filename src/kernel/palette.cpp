#include "kernel/palette.h"

#include <cstdint>

namespace lumorra {

namespace {

// The built-in sixteen colours, 6-bit components (0..63).
constexpr int BasePalette[16][3] = {
    {0, 0, 0},    {0, 0, 40},   {0, 40, 0},   {0, 40, 40},  {40, 7, 7},   {40, 0, 40},
    {40, 30, 0},  {49, 49, 49}, {26, 26, 26}, {0, 0, 63},   {9, 63, 9},   {0, 63, 63},
    {63, 10, 10}, {44, 0, 63},  {63, 63, 18}, {63, 63, 63},
};

// Today's sixteen colours by index, as 0xRRGGBB. Each reads on its page
// (entry 0) with a contrast ratio of 4 or more; the rays (14) are a muted
// gold, on paper an ochre, never a yellow that vanishes on white.
constexpr std::uint32_t DarkPage[16] = {
    0x1c2129, 0x5b8def, 0x5fae6e, 0x4fa3b8, 0xd0605e, 0xb07cc6, 0xc8925a, 0xc3cad3,
    0x7d8794, 0x7fb2f0, 0x8fd18f, 0x6fc4dc, 0xf2786d, 0xd39be6, 0xe5c07b, 0xe6e9ee,
};
constexpr std::uint32_t LightPage[16] = {
    0xffffff, 0x2457c5, 0x2f7d3b, 0x1f7a8c, 0xa3262f, 0x7d3c98, 0x8a4f14, 0x4d5560,
    0x6b7480, 0x3b73d1, 0x2e8540, 0x1b7fa6, 0xd1343f, 0x9b4fb5, 0xa66f00, 0x1f2328,
};

int TableIndex(int index)
{
    return ((index % 256) + 256) % 256;
}

} // namespace

PackedColor Palette::Color(int index) const
{
    return table_[std::size_t(TableIndex(index))];
}

void Palette::Init(Canvas* surface)
{
    today_ = false;
    for (int i = 0; i < 256; ++i) {
        const int* rgb = BasePalette[i % 16];
        SetEntry(i, 4, rgb[0], rgb[1], rgb[2], surface);
    }
    SetEntry(ColorWhite, 1, 255, 255, 255, surface);
}

void Palette::SetEntry(int index, int scale, int red, int green, int blue, Canvas* surface)
{
    // Unsigned, so that components beyond 255 carry into the next one instead of overflowing.
    const std::uint32_t colour = std::uint32_t(scale) * std::uint32_t(red) +
                                 256u * (std::uint32_t(scale) * std::uint32_t(green)) +
                                 65536u * (std::uint32_t(scale) * std::uint32_t(blue));
    PackedColor shown = colour & 0xFFFFFFu;
    if (surface) {
        // The surface decides what it can show: read the colour back.
        surface->setPixel(0, 0, shown);
        shown = surface->pixel(0, 0);
    }
    table_[std::size_t(TableIndex(index))] = shown;
}

void Palette::ResetBasic()
{
    if (mode_ != 0) {
        table_[ColorWhite] = 0xFFFFFF;
        table_[ColorBlack] = 0x000000;
        table_[ColorBlue] = 0xFF0000;
        table_[ColorGreen] = 0x008000;
        table_[ColorRed] = 0x0000FF;
        table_[ColorBrown] = 0x000080;
        table_[ColorLightBlue] = 0xFFFF00;
        table_[ColorLightGreen] = 0x00FF00;
        table_[ColorDarkGray] = 0x808080;
        table_[ColorYellow] = 0x00FFFF;
        table_[ColorLightMagenta] = 0xFF00FF;
        table_[ColorMagenta] = 0x800080;
        table_[ColorLightGray] = 0xC0C0C0;
        table_[ColorCyan] = 0x800000;
        table_[ColorLightCyan] = 0x008080;
        table_[ColorLightRed] = 0x808000;
    } else {
        for (int i = 0; i < 15; ++i)
            table_[std::size_t(i)] = 0x000000;
        table_[15] = 0xFFFFFF;
    }
}

void Palette::InitPrint()
{
    today_ = false;
    for (int i = 0; i < 256; ++i)
        table_[std::size_t(i)] = i % 16 == ColorBlack ? Pack(255, 255, 255) : Pack(0, 0, 0);
}

void Palette::InitToday(bool lightPage)
{
    const std::uint32_t* colours = lightPage ? LightPage : DarkPage;
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t rgb = colours[i % 16];
        table_[std::size_t(i)] = Pack(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
    today_ = true;
}

} // namespace lumorra
