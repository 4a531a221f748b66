/*
 * Draws the kernel's texts, upright or turned, and moves the text cursor. A text is measured on
 * the surface, shifted from its anchor by the alignment in textState_, and drawn over the
 * background colour, with the surface's brush put back afterwards. WriteText and WriteTextLine go
 * through the same aligned drawing but start from the cursor and step it by the character cell.
 * That cell depends on the font, so the routines here that change the font measure it again.
 */
#include "kernel/kernel.h"

#include "kernel/canvas.h"
#include "kernel/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumorra {

namespace {

// Nearest integer, an exact half to the even neighbour; held far inside the
// 64-bit range so that a few of them add up without overflow.
std::int64_t Nearest(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::int64_t(std::nearbyint(std::clamp(v, -4e18, 4e18)));
}

// How far a text drawn from left to its width must move to show all of its
// ink (what lies between its leading and trailing blanks, which a field's
// padding adds) between 0 and screenWidth; its start first where it is too wide.
std::int64_t WholeShift(const Canvas& surface, const QString& text, std::int64_t left, int screenWidth)
{
    // For a text of blanks alone, first reaches the end and the second loop stops at once, leaving
    // an empty ink range.
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == QLatin1Char(' '))
        ++first;
    while (end > first && text[end - 1] == QLatin1Char(' '))
        --end;
    const std::int64_t inkLeft = left + surface.textWidth(text.left(first));
    const std::int64_t inkRight = inkLeft + surface.textWidth(text.mid(first, end - first));
    // With a screen 100 wide, ink from 90 to 120 gives -20 and lands on 70 to 100. Ink from 10 to
    // 150 first gives -50, which would put its start at -40, so the next test makes it -10 and
    // only the end is cut off.
    std::int64_t shift = std::min<std::int64_t>(0, std::int64_t(screenWidth) - inkRight);
    if (inkLeft + shift < 0)
        shift = -inkLeft;
    return shift;
}

// Rotated texts are cut to this many characters.
constexpr int MaxRotatedText = 250;

} // namespace

void Kernel::SetTextAlign(AlignH h, AlignV v)
{
    textState_.SetAlign(h, v);
}

void Kernel::TextAt(int x, int y, const QString& text, int colour)
{
    AlignedText(x, y, text, colour, false);
}

void Kernel::WholeTextAt(int x, int y, const QString& text, int colour)
{
    AlignedText(x, y, text, colour, true);
}

// Turns the anchor into the text's top left corner: Left and Top leave it alone, the other
// alignments subtract all or half of the measured size. The sums are 64-bit and saturate only when
// drawn. The brush is restored, but the font keeps the new colour.
void Kernel::AlignedText(int x, int y, const QString& text, int colour, bool whole)
{
    if (!surface_)
        return;
    const PackedColor brush = surface_->brushColor;
    surface_->brushColor = TableColor(backColor_);
    const std::int64_t w = surface_->textWidth(text), h = surface_->textHeight(text);
    surface_->font.color = TableColor(colour);
    std::int64_t X = x, Y = y;
    if (textState_.HorizontalAlign() == AlignH::Centre)
        X -= w / 2;
    else if (textState_.HorizontalAlign() == AlignH::Right)
        X -= w;
    // Needs the left edge, so it comes after the horizontal alignment.
    if (whole)
        X += WholeShift(*surface_, text, X, ScreenWidth());
    if (textState_.VerticalAlign() == AlignV::Bottom)
        Y -= h;
    else if (textState_.VerticalAlign() == AlignV::Centre)
        Y -= h / 2;
    surface_->textOut(SaturatedInt(X), SaturatedInt(Y), text);
    surface_->brushColor = brush;
}

// Screen y grows downwards, so going back along a baseline turned counter-clockwise subtracts the
// cosine part from X and adds the sine part to Y. At 90 degrees, a right-aligned text 40 wide
// starts 40 pixels below its anchor and ends there.
void Kernel::TextRotatedAt(int x, int y, int angle, const QString& text, int colour)
{
    if (!surface_)
        return;
    const double rad = double(angle) * M_PI / 180.0;
    const double s = std::sin(rad), c = std::cos(rad);
    const QString buffer = text.left(MaxRotatedText);
    const PackedColor brush = surface_->brushColor;
    surface_->brushColor = TableColor(backColor_);
    // Anchoring uses the upright font's measurements.
    const double w = surface_->textWidth(buffer), h = surface_->textHeight(buffer);
    // Size 10 gives a height of 16 at pixel ratio 1 and 32 at ratio 2.
    const int height = SaturatedInt(Nearest(surface_->font.size * 1.6 * surface_->pixelRatio));
    std::int64_t X = x, Y = y;
    // Along the base line...
    if (textState_.HorizontalAlign() == AlignH::Centre) {
        X -= Nearest(w * 0.5 * c);
        Y += Nearest(w * 0.5 * s);
    } else if (textState_.HorizontalAlign() == AlignH::Right) {
        X -= Nearest(w * c);
        Y += Nearest(w * s);
    }
    // ...and along the text's upward direction.
    if (textState_.VerticalAlign() == AlignV::Bottom) {
        Y -= Nearest(h * c);
        X -= Nearest(h * s);
    } else if (textState_.VerticalAlign() == AlignV::Centre) {
        Y -= Nearest(h * 0.5 * c);
        X -= Nearest(h * 0.5 * s);
    }
    surface_->textOutRotated(SaturatedInt(X), SaturatedInt(Y), angle, buffer, surface_->font.name, height,
                               surface_->font.bold, TableColor(colour));
    surface_->brushColor = brush;
}

// At 90 degrees the horizontal alignment moves the text along y and the vertical one along x.
void Kernel::TextUpAt(int x, int y, const QString& text, int colour)
{
    if (!surface_)
        return;
    const PackedColor brush = surface_->brushColor;
    surface_->brushColor = TableColor(backColor_);
    TextRotatedAt(x, y, 90, text, colour);
    surface_->brushColor = brush;
}

void Kernel::WriteText(const QString& text)
{
    const int w = surface_ ? surface_->textWidth(text) : 0;
    int x = textState_.CursorX(), y = textState_.CursorY();
    // A text that would pass the right edge goes whole to the next row, one cell in from the left;
    // it is never split. At x 600, a text 80 wide wraps on a screen of 640.
    if (std::int64_t(ScreenWidth()) < std::int64_t(x) + w) {
        x = charWidth_;
        y = SaturatedInt(std::int64_t(y) + charHeight_);
    }
    TextAt(x, SaturatedInt(std::int64_t(y) + charHeight_), text, ColorBlack);
    textState_.SetCursor(SaturatedInt(std::int64_t(x) + w), y);
}

// Anchors the text at the cursor's own y, where WriteText anchors it one cell lower. Once y has
// reached displayHeight_ the cursor goes down no further, so later lines share that row.
void Kernel::WriteTextLine(const QString& text)
{
    const int y = textState_.CursorY();
    TextAt(textState_.CursorX(), y, text, ColorBlack);
    textState_.SetCursor(charWidth_, y < displayHeight_ ? SaturatedInt(std::int64_t(y) + charHeight_) : y);
}

void Kernel::SetFontSize(int size)
{
    if (!surface_)
        return;
    surface_->font.size = size;
    MeasureCharCell();
}

void Kernel::UseWindowFont()
{
    if (!surface_)
        return;
    surface_->font = CanvasFont{QStringLiteral("Courier New"), 10, false, Pack(0, 0, 0)};
    MeasureCharCell();
}

// Uses surface_ unchecked: callers must have made sure there is one.
void Kernel::MeasureCharCell()
{
    charHeight_ = surface_->textHeight(QStringLiteral("T"));
    charWidth_ = surface_->textWidth(QStringLiteral("T"));
}

} // namespace lumorra
