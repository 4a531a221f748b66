// World coordinates: the kernel's world map (worldmap.h) and the two axis routines.

#include "kernel/kernel.h"
#include "kernel/format.h"
#include "kernel/numeric.h"
#include "kernel/stateguard.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

namespace lumorra {

namespace {

// Ticks beyond this count cannot be told apart on any screen; a step that
// would make more is a broken parameter set, refused instead of drawn for hours.
constexpr double MaxTicks = 1e7;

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

} // namespace

void Kernel::MoveTo(int x, int y)
{
    world_.MoveTo(x, y);
}

void Kernel::LineTo(int x, int y, int colour)
{
    DrawLine(world_.PenX(), world_.PenY(), x, y, colour);
    world_.MoveTo(x, y);
}

void Kernel::SetViewport(int left, int right, int top, int bottom)
{
    world_.SetViewport(left, right, top, bottom);
}

void Kernel::SetWorldWindow(double worldLeft, double worldRight, double worldBottom, double worldTop)
{
    world_.SetWorldWindow(worldLeft, worldRight, worldBottom, worldTop);
}

int Kernel::TickLength() const
{
    // Measured in the window's pixels: a surface drawn for a scaled screen
    // has more of its own.
    const int base = ScreenWidth() / PixelRatio() >= 800 ? 10 : 5;
    return lineScale_ == 1.0 ? base : int(std::lround(base * lineScale_));
}

// Ticks on the grid originX + n * step strictly inside (fromX, toX) when the
// origin lies inside, starting at the origin otherwise; labels below every
// second tick counted from the origin (not on it), the title under the end.
void Kernel::DrawXAxis(const QString& title, int axisColour, int textColour, double originX, double axisY,
                       double fromX, double toX, double step, std::optional<NumberFormat> labels)
{
    CheckAxis("DrawXAxis", originX, fromX, toX, step);
    const StateGuard kept(*this, StateGuard::Anchoring);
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
            WholeTextAt(x, SaturatedInt(std::int64_t(ty) + charHeight_), FormatReal(t, *labels), textColour);
        t = Advance("DrawXAxis", t, d * step);
        ++n;
    }

    SetTextAlign(AlignH::Right, AlignV::Top);
    TextAt(WorldToScreenX(toX),
           SaturatedInt(std::int64_t(axisRow) + 2 * std::int64_t(tick) + 2 * std::int64_t(charHeight_)), title,
           textColour);
}

// As DrawXAxis, upright: ticks to the left of the axis, labels right-aligned
// left of them, the title written upwards left of the labels.
void Kernel::DrawYAxis(const QString& title, int axisColour, int textColour, double axisX, double originY,
                       double fromY, double toY, double step, std::optional<NumberFormat> labels)
{
    CheckAxis("DrawYAxis", originY, fromY, toY, step);
    const StateGuard kept(*this, StateGuard::Anchoring);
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
            WholeTextAt(SaturatedInt(std::int64_t(tx) - tick), y, FormatReal(t, *labels), textColour);
        t = Advance("DrawYAxis", t, d * step);
        ++n;
    }

    SetTextAlign(AlignH::Right, AlignV::Top);
    const double titleOffset = 2.0 * tick + (double(label.width) + label.decimals + 3) * charWidth_;
    TextUpAt(SaturatedInt(double(axisColumn) - titleOffset), WorldToScreenY(toY), title, textColour);
}

} // namespace lumorra
