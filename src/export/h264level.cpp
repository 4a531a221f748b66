/*
 * Finds H.264 level limits in one table whose rows run from the lowest level to the highest. Both
 * functions scan it from the start and fall back on its last row, so a new row must go in at its
 * place in that order.
 */
#include "export/h264level.h"

#include <iterator>

namespace lumorra {

namespace {

constexpr H264LevelLimits H264Levels[] = {
    {10, 1485, 99, 64, 175},           {11, 3000, 396, 192, 500},          {12, 6000, 396, 384, 1000},
    {13, 11880, 396, 768, 2000},       {20, 11880, 396, 2000, 2000},       {21, 19800, 792, 4000, 4000},
    {22, 20250, 1620, 4000, 4000},     {30, 40500, 1620, 10000, 10000},    {31, 108000, 3600, 14000, 14000},
    {32, 216000, 5120, 20000, 20000},  {40, 245760, 8192, 20000, 25000},   {41, 245760, 8192, 50000, 62500},
    {42, 522240, 8704, 50000, 62500},  {50, 589824, 22080, 135000, 135000}, {51, 983040, 36864, 240000, 240000},
    {52, 2073600, 36864, 240000, 240000}, {60, 4177920, 139264, 240000, 240000},
    {61, 8355840, 139264, 480000, 480000}, {62, 16711680, 139264, 800000, 800000},
};

} // namespace

const H264LevelLimits& LevelLimits(int idc)
{
    for (const H264LevelLimits& l : H264Levels)
        if (l.idc == idc)
            return l;
    return H264Levels[std::size(H264Levels) - 1];
}

int H264Level(QSize size, double framesPerSecond)
{
    // Sides round up to whole 16-pixel macroblocks: 1920x1080 gives 120 x 68 = 8160, too many for
    // level 32 (5120) but within 40 (8192), whose rate also covers the 204000 a second of 25 fps.
    const std::int64_t across = (size.width() + 15) / 16, down = (size.height() + 15) / 16;
    const std::int64_t mbs = across * down;
    for (const H264LevelLimits& l : H264Levels) {
        // Neither side may exceed sqrt(8 * frame size) macroblocks.
        if (mbs <= l.frameMbs && across * across <= 8 * l.frameMbs && down * down <= 8 * l.frameMbs
            && double(mbs) * framesPerSecond <= double(l.mbPerSecond))
            return l.idc;
    }
    return H264Levels[std::size(H264Levels) - 1].idc;
}

} // namespace lumorra
