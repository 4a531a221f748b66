// World coordinates: a viewport in pixels, a world window in reals, the maps
// between them, the pen point of MoveTo/LineTo, and the two axis routines.

#include "kernel/kernel.h"
#include "kernel/format.h"
#include "kernel/numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

namespace lumorra {

namespace {

constexpr int FarAway = 2147483647;

// Ticks beyond this count cannot be told apart on any screen; a step that
// would make more is a broken parameter set, refused instead of drawn for hours.
constexpr double MaxTicks = 1e7;

// Maps a pixel position to an int; a position too far away in either
// direction (or not a number at all) goes to the far right / far bottom.
int ToPixel(long double position)
{
    const double v = static_cast<double>(position);
    if (std::fabs(v) < 2147483647.0)
        return static_cast<int>(std::nearbyint(v));  // default rounding: half to even
    return FarAway;
}

std::string Num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void CheckAxis(const char* routine, double origin, double from, double to, double step)
{
    if (!std::isfinite(step) || !(step > 0))
        throw Error(std::string(routine) + ": the tick step must be a positive number, not " + Num(step));
    if (!std::isfinite(origin) || !std::isfinite(from) || !std::isfinite(to))
        throw Error(std::string(routine) + ": the axis ends and the origin must be finite numbers");
    const double ticks = (std::fabs(origin - from) + std::fabs(to - from) + std::fabs(to - origin)) / step;
    if (!(ticks <= MaxTicks))
        throw Error(std::string(routine) + ": a tick step of " + Num(step) + " is too small for an axis from " + Num(from) +
                    " to " + Num(to));
}

// t moved by delta; refuses a step lost in t's rounding, which would never end the loop.
double Advance(const char* routine, double t, double delta)
{
    const double next = t + delta;
    if (next == t)
        throw Error(std::string(routine) + ": the tick step " + Num(std::fabs(delta)) + " is too small for values near " + Num(t));
    return next;
}

// The first tick of an axis: walks back from the origin, by steps of d * step,
// to the first grid point past from (the origin itself when it lies at or
// before from); n counts the steps, negative below the origin.
double FirstTick(const char* routine, double origin, double from, double step, double d, int& n)
{
    double t = origin;
    n = 0;
    while ((t - d * step) * d > d * from) {
        t = Advance(routine, t, -d * step);
        --n;
    }
    return t;
}

// Puts the text anchoring back however the axis routine ends.
class AnchoringKeeper {
public:
    explicit AnchoringKeeper(Kernel& kernel)
        : kernel_(kernel), h_(kernel.Text().HorizontalAlign()), v_(kernel.Text().VerticalAlign())
    {
    }
    ~AnchoringKeeper() { kernel_.SetTextAlign(h_, v_); }
    AnchoringKeeper(const AnchoringKeeper&) = delete;
    AnchoringKeeper& operator=(const AnchoringKeeper&) = delete;

private:
    Kernel& kernel_;
    AlignH h_;
    AlignV v_;
};

} // namespace

void Kernel::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
}

void Kernel::LineTo(int x, int y, int colour)
{
    DrawLine(PenX, PenY, x, y, colour);
    PenX = x;
    PenY = y;
}

void Kernel::SetViewport(int left, int right, int top, int bottom)
{
    ViewLeft = left;
    ViewRight = right;
    ViewTop = top;
    ViewBottom = bottom;
}

// Scales are pixels per world unit, taken from the viewport in force now.
// World y grows upwards, screen y downwards: the y map flips it.
void Kernel::SetWorldWindow(double worldLeft, double worldRight, double worldBottom, double worldTop)
{
    if (!std::isfinite(worldLeft) || !std::isfinite(worldRight) || !std::isfinite(worldBottom) || !std::isfinite(worldTop))
        throw Error("The world window needs finite bounds");
    if (worldRight - worldLeft == 0)
        throw Error("The world window has zero width (x from " + Num(worldLeft) + " to " + Num(worldRight) + ")");
    if (worldTop - worldBottom == 0)
        throw Error("The world window has zero height (y from " + Num(worldBottom) + " to " + Num(worldTop) + ")");
    // The pixel extents are 32-bit differences (wrapping as such), then reals.
    const auto pixelsX = static_cast<std::int32_t>(std::int64_t(ViewRight) - ViewLeft);
    const auto pixelsY = static_cast<std::int32_t>(std::int64_t(ViewBottom) - ViewTop);
    const double scaleX = double(pixelsX) / (worldRight - worldLeft);
    const double scaleY = double(pixelsY) / (worldTop - worldBottom);
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY))
        throw Error("The world window is too small for the viewport");
    WorldXLeft = worldLeft;
    WorldXRight = worldRight;
    WorldYBottom = worldBottom;
    WorldYTop = worldTop;
    ScaleX = scaleX;
    ScaleY = scaleY;
}

int Kernel::WorldToScreenX(double x) const
{
    return ToPixel((static_cast<long double>(x) - WorldXLeft) * ScaleX + ViewLeft);
}

int Kernel::WorldToScreenY(double y) const
{
    return ToPixel((static_cast<long double>(WorldYTop) - y) * ScaleY + ViewTop);
}

double Kernel::ScreenToWorldX(int sx) const
{
    if (ScaleX == 0)
        throw Error("No world window is set: a screen column has no world x");
    return double(std::int64_t(sx) - ViewLeft) / ScaleX + WorldXLeft;
}

int Kernel::TickLength() const
{
    // Measured in the window's pixels: a surface drawn for a scaled screen
    // has more of its own.
    const int base = ScreenWidth() / PixelRatio() >= 800 ? 10 : 5;
    return LineScale == 1.0 ? base : int(std::lround(base * LineScale));
}

// Ticks on the grid originX + n * step strictly inside (fromX, toX) when the
// origin lies inside, starting at the origin otherwise; labels below every
// second tick counted from the origin (not on it), the title under the end.
void Kernel::DrawXAxis(const QString& title, int axisColour, int textColour, double originX, double axisY,
                       double fromX, double toX, double step, std::optional<NumberFormat> labels)
{
    CheckAxis("DrawXAxis", originX, fromX, toX, step);
    const AnchoringKeeper keeper(*this);
    const int tick = TickLength();
    const double d = fromX >= toX ? -1 : 1;
    const int axisRow = WorldToScreenY(axisY);

    DrawLine(WorldToScreenX(fromX), axisRow, WorldToScreenX(toX), axisRow, axisColour);

    int n = 0;
    double t = FirstTick("DrawXAxis", originX, fromX, step, d, n);

    const int ty = SaturatedInt(std::int64_t(axisRow) + tick);
    SetTextAlign(AlignH::Centre, AlignV::Top);
    while (d * t < d * toX) {
        const int x = WorldToScreenX(t);
        DrawLine(x, axisRow, x, ty, axisColour);
        if (labels && n % 2 == 0 && n != 0)
            TextAt(x, SaturatedInt(std::int64_t(ty) + CharHeight), FormatReal(t, *labels), textColour);
        t = Advance("DrawXAxis", t, d * step);
        ++n;
    }

    SetTextAlign(AlignH::Right, AlignV::Top);
    TextAt(WorldToScreenX(toX), SaturatedInt(std::int64_t(axisRow) + 2 * std::int64_t(tick) + 2 * std::int64_t(CharHeight)),
           title, textColour);
}

// As DrawXAxis, upright: ticks to the left of the axis, labels right-aligned
// left of them, the title written upwards left of the labels.
void Kernel::DrawYAxis(const QString& title, int axisColour, int textColour, double axisX, double originY,
                       double fromY, double toY, double step, std::optional<NumberFormat> labels)
{
    CheckAxis("DrawYAxis", originY, fromY, toY, step);
    const AnchoringKeeper keeper(*this);
    const int tick = TickLength();
    const double d = fromY >= toY ? -1 : 1;
    // Width and decimals of the labels, to keep the title clear of them.
    const NumberFormat label = labels.value_or(NumberFormat{});
    const int axisColumn = WorldToScreenX(axisX);

    DrawLine(axisColumn, WorldToScreenY(fromY), axisColumn, WorldToScreenY(toY), axisColour);

    int n = 0;
    double t = FirstTick("DrawYAxis", originY, fromY, step, d, n);

    const int tx = SaturatedInt(std::int64_t(axisColumn) - tick);
    SetTextAlign(AlignH::Right, AlignV::Centre);
    while (d * t < d * toY) {
        const int y = WorldToScreenY(t);
        DrawLine(tx, y, axisColumn, y, axisColour);
        if (labels && n % 2 == 0 && n != 0)
            TextAt(SaturatedInt(std::int64_t(tx) - tick), y, FormatReal(t, *labels), textColour);
        t = Advance("DrawYAxis", t, d * step);
        ++n;
    }

    SetTextAlign(AlignH::Right, AlignV::Top);
    const double titleOffset = 2.0 * tick + (double(label.width) + label.decimals + 3) * CharWidth;
    TextUpAt(SaturatedInt(double(axisColumn) - titleOffset), WorldToScreenY(toY), title, textColour);
}

} // namespace lumorra
