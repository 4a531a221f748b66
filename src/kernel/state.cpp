#include "kernel/kernel.h"

namespace lumorra {

namespace {

// The built-in sixteen colours, 6-bit components (0..63).
constexpr int BasePalette[16][3] = {
    {0, 0, 0},    {0, 0, 40},   {0, 40, 0},   {0, 40, 40},  {40, 7, 7},   {40, 0, 40},
    {40, 30, 0},  {49, 49, 49}, {26, 26, 26}, {0, 0, 63},   {9, 63, 9},   {0, 63, 63},
    {63, 10, 10}, {44, 0, 63},  {63, 63, 18}, {63, 63, 63},
};

int TableIndex(int index)
{
    return ((index % 256) + 256) % 256;
}

} // namespace

Kernel::Kernel(KernelHost& host, const QString& executablePath) : Host(&host)
{
    KernelInit(executablePath);
}

void Kernel::KernelInit(const QString& executablePath)
{
    // The text cursor stays where it is; only the anchoring starts afresh.
    textState_.SetAlign(AlignH::Left, AlignV::Bottom);
    ColorMode = 1;
    fillStyle_ = FillStyle();
    BackColor = ColorWhite;
    ProgramTitle = ProgramTitleFromPath(executablePath);
    Status.Clear();
    InfoText.clear();
    Language = lumorra::Language::German;
}

QString Kernel::ProgramTitleFromPath(const QString& path)
{
    // Folders may be separated either way; a "." in a folder name is not an extension.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

void Kernel::InitPalette()
{
    for (int i = 0; i < 256; ++i) {
        const int* rgb = BasePalette[i % 16];
        SetPaletteEntry(i, 4, rgb[0], rgb[1], rgb[2]);
    }
    SetPaletteEntry(ColorWhite, 1, 255, 255, 255);
    SetBackColor(ColorWhite);
}

void Kernel::SetPaletteEntry(int index, int scale, int red, int green, int blue)
{
    // Unsigned, so that components beyond 255 carry into the next one instead of overflowing.
    const std::uint32_t colour = std::uint32_t(scale) * std::uint32_t(red) +
                                 256u * (std::uint32_t(scale) * std::uint32_t(green)) +
                                 65536u * (std::uint32_t(scale) * std::uint32_t(blue));
    PackedColor shown = colour & 0xFFFFFFu;
    if (DrawCanvas) {
        // The surface decides what it can show: read the colour back.
        DrawCanvas->setPixel(0, 0, shown);
        shown = DrawCanvas->pixel(0, 0);
    }
    ColorTable[TableIndex(index)] = shown;
}

void Kernel::ResetColorTable()
{
    if (ColorMode != 0) {
        ColorTable[ColorWhite] = 0xFFFFFF;
        ColorTable[ColorBlack] = 0x000000;
        ColorTable[ColorBlue] = 0xFF0000;
        ColorTable[ColorGreen] = 0x008000;
        ColorTable[ColorRed] = 0x0000FF;
        ColorTable[ColorBrown] = 0x000080;
        ColorTable[ColorLightBlue] = 0xFFFF00;
        ColorTable[ColorLightGreen] = 0x00FF00;
        ColorTable[ColorDarkGray] = 0x808080;
        ColorTable[ColorYellow] = 0x00FFFF;
        ColorTable[ColorLightMagenta] = 0xFF00FF;
        ColorTable[ColorMagenta] = 0x800080;
        ColorTable[ColorLightGray] = 0xC0C0C0;
        ColorTable[ColorCyan] = 0x800000;
        ColorTable[ColorLightCyan] = 0x008080;
        ColorTable[ColorLightRed] = 0x808000;
    } else {
        for (int i = 0; i < 15; ++i)
            ColorTable[i] = 0x000000;
        ColorTable[15] = 0xFFFFFF;
    }
}

void Kernel::InitPrintPalette()
{
    for (int i = 0; i < 256; ++i)
        ColorTable[i] = i % 16 == ColorBlack ? Pack(255, 255, 255) : Pack(0, 0, 0);
}

void Kernel::SetBackColor(int index)
{
    BackColor = index;
}

void Kernel::SetTextCursor(int x, int y)
{
    textState_.SetCursor(x, y);
}

PackedColor Kernel::TableColor(int index) const
{
    return ColorTable[TableIndex(index)];
}

} // namespace lumorra
