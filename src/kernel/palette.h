#pragma once
// The kernel's colours: the table of 256 packed colours that every drawing
// operation indexes, and the colour mode (1 colour, 0 black and white for
// printing). The kernel's palette operations (InitPalette, SetPaletteEntry,
// ResetColorTable, InitPrintPalette, SetColorMode) are the only writers.

#include "kernel/canvas.h"
#include "kernel/color.h"

#include <array>

namespace lumorra {

class Palette {
public:
    using Table = std::array<PackedColor, 256>;

    // Entry index; an index outside 0..255 is taken modulo 256.
    PackedColor Color(int index) const;
    const Table& Entries() const { return table_; }
    int ColorMode() const { return mode_; }
    void SetColorMode(int mode) { mode_ = mode; }

    // All 256 entries from the built-in palette, each as surface shows it
    // (none: as given).
    void Init(Canvas* surface);
    // Entry index from the components times scale, as surface shows it; the
    // surface's pixel (0, 0) is where it looks.
    void SetEntry(int index, int scale, int red, int green, int blue, Canvas* surface);
    // Entries 0..15: the standard colours, or black and white in colour mode 0.
    void ResetBasic();
    // Black and white for printing: what the colour picture draws in black
    // becomes the white paper, every other colour black ink.
    void InitPrint();
    // Today's colours (Kernel::InitTodayPalette), muted and readable on their
    // page, entry ColorBlack: dark, or white for lightPage.
    void InitToday(bool lightPage);
    // Whether the table holds today's colours (until Init or InitPrint).
    bool Today() const { return today_; }

private:
    Table table_{};
    int mode_ = 1;
    bool today_ = false;
};

} // namespace lumorra
