#pragma once
// The H.264 levels (Annex A, table A-1) and the lowest one a stream fits.

#include <QSize>

#include <cstdint>

namespace lumorra {

// A level's limits: macroblocks a second and in a frame, bit rate and coded
// picture buffer (kbit/s and kbit, for Baseline and Main; High allows 5/4 of them).
struct H264LevelLimits {
    int idc;
    std::int64_t mbPerSecond;
    std::int64_t frameMbs;
    int bitRate;
    int buffer;
};

// The H.264 level (10 for 1, 31 for 3.1, ...) that a stream of size at
// framesPerSecond needs: the lowest whose frame size, macroblock rate and
// side lengths it fits. Beyond every level: the highest, 62.
int H264Level(QSize size, double framesPerSecond);

// The limits of level idc; of the highest level for an unknown one.
const H264LevelLimits& LevelLimits(int idc);

} // namespace lumorra
