/*
 * Draws lines, ellipses and bars on the kernel's surface, with colours looked up by index in the
 * palette. SetFill works out the fill colour and the border once and keeps them in fillStyle_;
 * DrawEllipse, DrawRing and FillBar read them from there, so it has to run before them. Without a
 * surface the drawing calls return early, while SetFill still records its result for later.
 */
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
    // Division cuts towards zero, so a negative remainder is moved to the floor first: -7 / 2
    // gives q -3, r -1, which become -4 and 1. The half test below then works for both signs.
    if (r < 0) {
        --q;
        r += d;
    }
    // On an exact half only an odd q moves up: 5 / 2 stays 2, 7 / 2 becomes 4.
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    return q;
}

// base faded into page by level (0: the page, 255: base), each component rounded.
PackedColor TodayFade(PackedColor base, PackedColor page, std::int64_t level)
{
    // Both parts go over one denominator, so rounding happens once: base 200, page 100, level 51
    // gives (25500 + 5100) / 255 = 120.
    const auto mix = [level](int b, int p) { return int(DivideHalfEven(p * 255 + (b - p) * level, 255)); };
    return Pack(mix(RedOf(base), RedOf(page)), mix(GreenOf(base), GreenOf(page)), mix(BlueOf(base), BlueOf(page)));
}

} // namespace

int Kernel::ScreenWidth() const
{
    return host_->ClientWidth();
}

int Kernel::ScreenHeight() const
{
    return host_->ClientHeight() - host_->StatusBarHeight();
}

void Kernel::ClearGraphics()
{
    // Comes before the surface check: the caption status is cleared even when there is nothing to
    // draw on.
    program_.Status.SetCaption(QString());
    if (!surface_)
        return;
    // The brush is put back afterwards, so a fill chosen with SetFill outlives the clearing.
    const PackedColor brush = surface_->brushColor;
    // Black and white is printed: its background is the paper; today's looks have a page of their own.
    surface_->brushColor = palette_.ColorMode() == 0 ? Pack(255, 255, 255)
                           : palette_.Today()        ? palette_.Color(ColorBlack)
                                                     : host_->WindowColor();
    surface_->fillRect(0, 0, displayWidth_, displayHeight_);
    surface_->brushColor = brush;
}

void Kernel::SetLineStyle(LineStyle style)
{
    if (!surface_)
        return;
    switch (style) {
    case LineStyle::Solid: surface_->penStyle = PenStyle::Solid; break;
    case LineStyle::Dash: surface_->penStyle = PenStyle::Dash; break;
    case LineStyle::Dot: surface_->penStyle = PenStyle::Dot; break;
    case LineStyle::DashDot: surface_->penStyle = PenStyle::DashDot; break;
    case LineStyle::DashDotDot: surface_->penStyle = PenStyle::DashDotDot; break;
    }
}

void Kernel::SetLineWidth(int width)
{
    if (surface_)
        surface_->penWidth = width;
}

void Kernel::DrawLine(int x1, int y1, int x2, int y2, int colour)
{
    if (!surface_)
        return;
    // The pen colour stays changed after the call; Ellipse, by contrast, restores it.
    surface_->penColor = TableColor(colour);
    surface_->polyline({QPoint(x1, y1), QPoint(x2, y2)});
}

void Kernel::DrawPolyline(const std::vector<QPoint>& points, int colour)
{
    if (!surface_)
        return;
    surface_->penColor = TableColor(colour);
    surface_->polyline(points);
}

namespace {

void Ellipse(Canvas* canvas, PackedColor border, int cx, int cy, int rx, int ry, bool filled)
{
    if (!canvas)
        return;
    const PackedColor pen = canvas->penColor;
    canvas->penColor = border;
    // Centre plus radius may pass the int range: 2147483000 + 1000 is held at 2147483647.
    canvas->ellipse(SaturatedInt(std::int64_t(cx) - rx), SaturatedInt(std::int64_t(cy) - ry),
                    SaturatedInt(std::int64_t(cx) + rx), SaturatedInt(std::int64_t(cy) + ry), filled);
    canvas->penColor = pen;
}

} // namespace

void Kernel::DrawEllipse(int cx, int cy, int rx, int ry)
{
    // No brush is set here. The one SetFill left on the surface stays in force, so code that
    // changes brushColor in between has to restore it, as ClearGraphics and FillBar do.
    Ellipse(surface_, TableColor(fillStyle_.BorderColor()), cx, cy, rx, ry, true);
}

void Kernel::DrawRing(int cx, int cy, int rx, int ry)
{
    Ellipse(surface_, TableColor(fillStyle_.BorderColor()), cx, cy, rx, ry, false);
}

// Intensity 100 gives level 115, which turns a component of 200 into 90; from intensity 222 up the
// level is 255 and the colour is at full strength.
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
    // Black and white knows no shades: level 0 takes the entry ColorBlack, any other level the
    // full colour.
    if (palette_.ColorMode() == 0)
        fillStyle_.SetColor(level == 0 ? TableColor(ColorBlack) : base);
    else if (palette_.Today())
        // Today's looks fade a colour into their page, which need not be black.
        fillStyle_.SetColor(level >= 255 ? base : TodayFade(base, TableColor(ColorBlack), level));
    else
        fillStyle_.SetColor(Pack(scaled(RedOf(base)), scaled(GreenOf(base)), scaled(BlueOf(base))));
    if (surface_)
        surface_->brushColor = fillStyle_.Color();
    // A border with the fill's own index counts as none, and FillBar then leaves out the outline.
    // The indices are compared, not the colours behind them.
    fillStyle_.SetBorder(border, border == colour ? PenStyle::Clear : PenStyle::Solid);
}

void Kernel::FillBar(int x, int y, int w, int h)
{
    if (!surface_)
        return;
    // The outline runs on these far edges themselves: x 10 and w 5 put the vertical lines at 10
    // and 15.
    const int right = SaturatedInt(std::int64_t(x) + w), bottom = SaturatedInt(std::int64_t(y) + h);
    const PenStyle style = surface_->penStyle;
    const PackedColor brush = surface_->brushColor;
    surface_->brushColor = fillStyle_.Color();
    surface_->fillRect(x, y, right, bottom);
    // The border is always solid, whatever style the caller has set.
    surface_->penStyle = PenStyle::Solid;
    if (fillStyle_.BorderStyle() == PenStyle::Solid) {
        DrawLine(x, y, right, y, fillStyle_.BorderColor());
        DrawLine(right, y, right, bottom, fillStyle_.BorderColor());
        DrawLine(right, bottom, x, bottom, fillStyle_.BorderColor());
        DrawLine(x, bottom, x, y, fillStyle_.BorderColor());
    }
    // Only style and brush are restored; after an outline the pen colour is the border's, set by
    // DrawLine.
    surface_->penStyle = style;
    surface_->brushColor = brush;
}

} // namespace lumorra
