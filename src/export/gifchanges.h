#pragma once
// What changed between two frames, as the GIF writer looks for it: pixel by
// pixel, in loops written for the vectorizer (see CMakeLists.txt). Internal
// to src/export.

#include "kernel/canvas.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace lumorra {

// The first place in [a, end) where a and b differ, or end. Equal stretches are
// skipped a block at a time with memcmp, which the C library vectorizes: most
// of a frame is the same as the one before.
inline const QRgb* FirstDifference(const QRgb* a, const QRgb* end, const QRgb* b)
{
    constexpr std::ptrdiff_t Block = 32;
    while (end - a >= Block && std::memcmp(a, b, Block * sizeof(QRgb)) == 0) {
        a += Block;
        b += Block;
    }
    return std::mismatch(a, end, b).first;
}

// The last place in [begin, end) where a and b differ (b lines up with
// begin), or begin - 1 when they are equal.
inline const QRgb* LastDifference(const QRgb* begin, const QRgb* end, const QRgb* b)
{
    constexpr std::ptrdiff_t Block = 32;
    const QRgb* e = end;
    const QRgb* f = b + (end - begin);
    while (e - begin >= Block && std::memcmp(e - Block, f - Block, Block * sizeof(QRgb)) == 0) {
        e -= Block;
        f -= Block;
    }
    while (e != begin && e[-1] == f[-1]) {
        --e;
        --f;
    }
    return e - 1;
}

// Where a frame differs from the one before it.
struct FrameChanges {
    QRect rect;   // empty: nowhere
    // Per row, the first and last pixel that changed (first > last: none).
    std::vector<std::pair<int, int>> spans;
};

// Compares frame with previous (of the same size) only within mayDiffer, one
// span per row (empty: anywhere). A null previous: the whole frame changed.
FrameChanges FindChanges(const QImage& frame, const QImage& previous, const RowSpans& mayDiffer);

// The GIF writer's choice for a changed rectangle: whether rect of frame, with
// the pixels that equal previous's made transparent, has fewer runs of equal
// values than as it is. Rows count as LZW reads them, one after the other.
bool FewerRunsWithTransparency(const QImage& frame, const QImage& previous, const QRect& rect);

} // namespace lumorra
