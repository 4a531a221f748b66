/*
 * Converts between world coordinates and viewport pixels. SetWorldWindow derives the scales from
 * the viewport stored at that moment, so SetViewport has to come first, and the conversions then
 * use those scales with the viewport's left and top edges. A viewport changed later moves the
 * origin at once but leaves the scales alone until the next SetWorldWindow.
 */
#include "kernel/worldmap.h"

#include "kernel/error.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumorra {

namespace {

constexpr int FarAway = 2147483647;

// Maps a pixel position to an int; a position too far away in either
// direction (or not a number at all) goes to the far right / far bottom.
int ToPixel(long double position)
{
    const double v = static_cast<double>(position);
    // Not a number fails this comparison too and so never reaches the cast. Halves go to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4.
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

} // namespace

void WorldMap::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void WorldMap::SetViewport(int left, int right, int top, int bottom)
{
    viewLeft_ = left;
    viewRight_ = right;
    viewTop_ = top;
    viewBottom_ = bottom;
}

// Every check comes before the first assignment, so a refused window leaves the old map intact.
// Bounds in reverse order are accepted and give a negative scale, which mirrors the picture.
void WorldMap::SetWorldWindow(double worldLeft, double worldRight, double worldBottom, double worldTop)
{
    if (!std::isfinite(worldLeft) || !std::isfinite(worldRight) || !std::isfinite(worldBottom) || !std::isfinite(worldTop))
        throw Error("The world window needs finite bounds");
    if (worldRight - worldLeft == 0)
        throw Error("The world window has zero width (x from " + Num(worldLeft) + " to " + Num(worldRight) + ")");
    if (worldTop - worldBottom == 0)
        throw Error("The world window has zero height (y from " + Num(worldBottom) + " to " + Num(worldTop) + ")");
    // The pixel extents are 32-bit differences (wrapping as such), then reals.
    const auto pixelsX = static_cast<std::int32_t>(std::int64_t(viewRight_) - viewLeft_);
    const auto pixelsY = static_cast<std::int32_t>(std::int64_t(viewBottom_) - viewTop_);
    const double scaleX = double(pixelsX) / (worldRight - worldLeft);
    const double scaleY = double(pixelsY) / (worldTop - worldBottom);
    // A width of 1e-306 across 640 pixels would need a scale of 6.4e308, more than a double holds.
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY))
        throw Error("The world window is too small for the viewport");
    worldXLeft_ = worldLeft;
    worldXRight_ = worldRight;
    worldYBottom_ = worldBottom;
    worldYTop_ = worldTop;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

int WorldMap::WorldToScreenX(double x) const
{
    return ToPixel((static_cast<long double>(x) - worldXLeft_) * scaleX_ + viewLeft_);
}

int WorldMap::WorldToScreenY(double y) const
{
    // Measured down from the world's top: with viewport 0 to 480 and world y 0 to 10 the scale is
    // 48, so y 2.5 lands on row 360.
    return ToPixel((static_cast<long double>(worldYTop_) - y) * scaleY_ + viewTop_);
}

double WorldMap::ScreenToWorldX(int sx) const
{
    // The scale is also 0 when the window was set on a viewport without width; dividing by it
    // would give no usable position.
    if (scaleX_ == 0)
        throw Error("No world window is set: a screen column has no world x");
    return double(std::int64_t(sx) - viewLeft_) / scaleX_ + worldXLeft_;
}

} // namespace lumorra
