#pragma once
// How the kernel fills shapes, as SetFill last left it: the fill's colour,
// and the border's colour index and whether a border is drawn at all. The
// kernel sets it; everyone else only reads it.

#include "kernel/canvas.h"
#include "kernel/color.h"

namespace lumorra {

class FillStyle {
public:
    // The colour itself, not an index: SetFill has already shaded it.
    PackedColor Color() const { return color_; }
    int BorderColor() const { return borderColor_; }          // an index into the palette
    PenStyle BorderStyle() const { return borderStyle_; }     // Clear: no border is drawn

    void SetColor(PackedColor color) { color_ = color; }
    void SetBorder(int colour, PenStyle style)
    {
        borderColor_ = colour;
        borderStyle_ = style;
    }

private:
    PackedColor color_ = Pack(255, 255, 255);
    int borderColor_ = ColorWhite;
    PenStyle borderStyle_ = PenStyle::Solid;
};

} // namespace lumorra
