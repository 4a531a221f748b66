#include "kernel/kernel.h"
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

// Rotated texts are cut to this many characters.
constexpr int MaxRotatedText = 250;

} // namespace

void Kernel::SetTextAlign(AlignH h, AlignV v)
{
    textState_.SetAlign(h, v);
}

void Kernel::TextAt(int x, int y, const QString& text, int colour)
{
    if (!DrawCanvas)
        return;
    const PackedColor brush = DrawCanvas->brushColor;
    DrawCanvas->brushColor = TableColor(BackColor);
    const std::int64_t w = DrawCanvas->textWidth(text), h = DrawCanvas->textHeight(text);
    DrawCanvas->font.color = TableColor(colour);
    std::int64_t X = x, Y = y;
    if (textState_.HorizontalAlign() == AlignH::Centre)
        X -= w / 2;
    else if (textState_.HorizontalAlign() == AlignH::Right)
        X -= w;
    if (textState_.VerticalAlign() == AlignV::Bottom)
        Y -= h;
    else if (textState_.VerticalAlign() == AlignV::Centre)
        Y -= h / 2;
    DrawCanvas->textOut(SaturatedInt(X), SaturatedInt(Y), text);
    DrawCanvas->brushColor = brush;
}

void Kernel::TextRotatedAt(int x, int y, int angle, const QString& text, int colour)
{
    if (!DrawCanvas)
        return;
    const double rad = double(angle) * M_PI / 180.0;
    const double s = std::sin(rad), c = std::cos(rad);
    const QString buffer = text.left(MaxRotatedText);
    const PackedColor brush = DrawCanvas->brushColor;
    DrawCanvas->brushColor = TableColor(BackColor);
    // Anchoring uses the upright font's measurements.
    const double w = DrawCanvas->textWidth(buffer), h = DrawCanvas->textHeight(buffer);
    const int height = SaturatedInt(Nearest(DrawCanvas->font.size * 1.6 * DrawCanvas->pixelRatio));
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
    DrawCanvas->textOutRotated(SaturatedInt(X), SaturatedInt(Y), angle, buffer, DrawCanvas->font.name, height,
                               DrawCanvas->font.bold, TableColor(colour));
    DrawCanvas->brushColor = brush;
}

void Kernel::TextUpAt(int x, int y, const QString& text, int colour)
{
    if (!DrawCanvas)
        return;
    const PackedColor brush = DrawCanvas->brushColor;
    DrawCanvas->brushColor = TableColor(BackColor);
    TextRotatedAt(x, y, 90, text, colour);
    DrawCanvas->brushColor = brush;
}

void Kernel::WriteText(const QString& text)
{
    const int w = DrawCanvas ? DrawCanvas->textWidth(text) : 0;
    int x = textState_.CursorX(), y = textState_.CursorY();
    if (std::int64_t(ScreenWidth()) < std::int64_t(x) + w) {
        x = CharWidth;
        y = SaturatedInt(std::int64_t(y) + CharHeight);
    }
    TextAt(x, SaturatedInt(std::int64_t(y) + CharHeight), text, ColorBlack);
    textState_.SetCursor(SaturatedInt(std::int64_t(x) + w), y);
}

void Kernel::WriteTextLine(const QString& text)
{
    const int y = textState_.CursorY();
    TextAt(textState_.CursorX(), y, text, ColorBlack);
    textState_.SetCursor(CharWidth, y < DisplayHeight ? SaturatedInt(std::int64_t(y) + CharHeight) : y);
}

void Kernel::SetFontSize(int size)
{
    if (!DrawCanvas)
        return;
    DrawCanvas->font.size = size;
    MeasureCharCell();
}

void Kernel::UseWindowFont()
{
    if (!DrawCanvas)
        return;
    DrawCanvas->font = CanvasFont{QStringLiteral("Courier New"), 10, false, Pack(0, 0, 0)};
    MeasureCharCell();
}

void Kernel::MeasureCharCell()
{
    CharHeight = DrawCanvas->textHeight(QStringLiteral("T"));
    CharWidth = DrawCanvas->textWidth(QStringLiteral("T"));
}

} // namespace lumorra
