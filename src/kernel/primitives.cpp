#include "kernel/kernel.h"
#include "kernel/numeric.h"

#include <algorithm>
#include <cstdint>

namespace lumorra {

namespace {

// n / d rounded to the nearest integer, an exact half to the even neighbour (d > 0).
std::int64_t DivideHalfEven(std::int64_t n, std::int64_t d)
{
    std::int64_t q = n / d, r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    return q;
}

} // namespace

int Kernel::ScreenWidth() const
{
    return Host->ClientWidth();
}

int Kernel::ScreenHeight() const
{
    return Host->ClientHeight() - Host->StatusBarHeight();
}

void Kernel::ClearGraphics()
{
    Status.SetCaption(QString());
    if (!DrawCanvas)
        return;
    const PackedColor brush = DrawCanvas->brushColor;
    // Black and white is printed: its background is the paper.
    DrawCanvas->brushColor = ColorMode == 0 ? Pack(255, 255, 255) : Host->WindowColor();
    DrawCanvas->fillRect(0, 0, DisplayWidth, DisplayHeight);
    DrawCanvas->brushColor = brush;
}

void Kernel::SetLineStyle(LineStyle style)
{
    if (!DrawCanvas)
        return;
    switch (style) {
    case LineStyle::Solid: DrawCanvas->penStyle = PenStyle::Solid; break;
    case LineStyle::Dash: DrawCanvas->penStyle = PenStyle::Dash; break;
    case LineStyle::Dot: DrawCanvas->penStyle = PenStyle::Dot; break;
    case LineStyle::DashDot: DrawCanvas->penStyle = PenStyle::DashDot; break;
    case LineStyle::DashDotDot: DrawCanvas->penStyle = PenStyle::DashDotDot; break;
    }
}

void Kernel::SetLineWidth(int width)
{
    if (DrawCanvas)
        DrawCanvas->penWidth = width;
}

void Kernel::DrawLine(int x1, int y1, int x2, int y2, int colour)
{
    if (!DrawCanvas)
        return;
    DrawCanvas->penColor = TableColor(colour);
    DrawCanvas->polyline({QPoint(x1, y1), QPoint(x2, y2)});
}

void Kernel::DrawPolyline(const std::vector<QPoint>& points, int colour)
{
    if (!DrawCanvas)
        return;
    DrawCanvas->penColor = TableColor(colour);
    DrawCanvas->polyline(points);
}

namespace {

void Ellipse(Canvas* canvas, PackedColor border, int cx, int cy, int rx, int ry, bool filled)
{
    if (!canvas)
        return;
    const PackedColor pen = canvas->penColor;
    canvas->penColor = border;
    canvas->ellipse(SaturatedInt(std::int64_t(cx) - rx), SaturatedInt(std::int64_t(cy) - ry),
                    SaturatedInt(std::int64_t(cx) + rx), SaturatedInt(std::int64_t(cy) + ry), filled);
    canvas->penColor = pen;
}

} // namespace

void Kernel::DrawEllipse(int cx, int cy, int rx, int ry)
{
    Ellipse(DrawCanvas, TableColor(fillStyle_.BorderColor()), cx, cy, rx, ry, true);
}

void Kernel::DrawRing(int cx, int cy, int rx, int ry)
{
    Ellipse(DrawCanvas, TableColor(fillStyle_.BorderColor()), cx, cy, rx, ry, false);
}

void Kernel::SetFill(int intensity, int colour, int border)
{
    // intensity x 1.15, taken exactly as intensity x 23 / 20.
    const std::int64_t level = std::min<std::int64_t>(DivideHalfEven(std::int64_t(intensity) * 23, 20), 255);
    const PackedColor base = TableColor(colour);
    auto scaled = [level](int c) {
        // c x level / 255 is never an exact half, so plain rounding is exact.
        const std::int64_t v = DivideHalfEven(std::int64_t(c) * level, 255);
        return int(std::clamp<std::int64_t>(v, 0, 255));
    };
    if (ColorMode == 0)
        fillStyle_.SetColor(level == 0 ? TableColor(ColorBlack) : base);
    else
        fillStyle_.SetColor(Pack(scaled(RedOf(base)), scaled(GreenOf(base)), scaled(BlueOf(base))));
    if (DrawCanvas)
        DrawCanvas->brushColor = fillStyle_.Color();
    fillStyle_.SetBorder(border, border == colour ? PenStyle::Clear : PenStyle::Solid);
}

void Kernel::FillBar(int x, int y, int w, int h)
{
    if (!DrawCanvas)
        return;
    const int right = SaturatedInt(std::int64_t(x) + w), bottom = SaturatedInt(std::int64_t(y) + h);
    const PenStyle style = DrawCanvas->penStyle;
    const PackedColor brush = DrawCanvas->brushColor;
    DrawCanvas->brushColor = fillStyle_.Color();
    DrawCanvas->fillRect(x, y, right, bottom);
    // The border is always solid, whatever style the caller has set.
    DrawCanvas->penStyle = PenStyle::Solid;
    if (fillStyle_.BorderStyle() == PenStyle::Solid) {
        DrawLine(x, y, right, y, fillStyle_.BorderColor());
        DrawLine(right, y, right, bottom, fillStyle_.BorderColor());
        DrawLine(right, bottom, x, bottom, fillStyle_.BorderColor());
        DrawLine(x, bottom, x, y, fillStyle_.BorderColor());
    }
    DrawCanvas->penStyle = style;
    DrawCanvas->brushColor = brush;
}

} // namespace lumorra
