#include "export/gifchanges.h"

#include <cstdint>

namespace lumorra {

namespace {

// The first and last pixel of row y that differ from previous's within looked
// (first > last: none).
std::pair<int, int> RowChange(const QImage& frame, const QImage& previous, int y, const RowSpan& looked)
{
    int a = frame.width(), b = -1;
    looked.forEach([&](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, frame.width() - 1);
        if (from > to)
            return;
        const int w = to - from + 1;
        const auto* cur = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + from;
        const auto* old = reinterpret_cast<const QRgb*>(previous.constScanLine(y)) + from;
        if (std::memcmp(cur, old, std::size_t(w) * sizeof(QRgb)) == 0)
            return;
        a = std::min(a, from + int(FirstDifference(cur, cur + w, old) - cur));
        b = std::max(b, from + int(LastDifference(cur, cur + w, old) - cur));
    });
    return a > b ? std::pair{1, 0} : std::pair{a, b};
}

} // namespace

FrameChanges FindChanges(const QImage& frame, const QImage& previous, const RowSpans& mayDiffer)
{
    FrameChanges changes;
    changes.spans.assign(std::size_t(frame.height()), {0, frame.width() - 1});
    if (previous.isNull()) {
        changes.rect = frame.rect();
        return changes;
    }
    // Only where the frame may differ is it compared with the one before.
    const bool told = mayDiffer.size() == std::size_t(frame.height());
    int left = frame.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < frame.height(); ++y) {
        const RowSpan looked = told ? mayDiffer[std::size_t(y)] : RowSpan{0, frame.width() - 1};
        changes.spans[std::size_t(y)] = RowChange(frame, previous, y, looked);
        const auto [a, b] = changes.spans[std::size_t(y)];
        if (a > b)
            continue;
        left = std::min(left, a);
        right = std::max(right, b);
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (top >= 0)
        changes.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    return changes;
}

bool FewerRunsWithTransparency(const QImage& frame, const QImage& previous, const QRect& rect)
{
    // In plain integer arithmetic, without comparisons, so that the compiler
    // takes several pixels at a time: this looks at every pixel of the rectangle.
    const auto differ = [](std::uint32_t a, std::uint32_t b) { const std::uint32_t d = a ^ b; return (d | (0u - d)) >> 31; };
    // A pixel as stored with transparency: 0 (never a pixel: RGB32 pixels are
    // opaque) where it did not change.
    const auto stored = [&](std::uint32_t now, std::uint32_t before) { return now & (0u - differ(now, before)); };
    std::int64_t whole = 0, transparent = 0;
    std::uint32_t lastWhole = 0, lastTransparent = 0;   // the end of the row before
    const int l = rect.left(), r = rect.right();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* cur = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
        const auto* old = reinterpret_cast<const std::uint32_t*>(previous.constScanLine(y));
        whole += differ(cur[l], lastWhole);
        transparent += differ(stored(cur[l], old[l]), lastTransparent);
        std::uint32_t w = 0, t = 0;
        for (int x = l + 1; x <= r; ++x) {
            w += differ(cur[x], cur[x - 1]);
            t += differ(stored(cur[x], old[x]), stored(cur[x - 1], old[x - 1]));
        }
        whole += w;
        transparent += t;
        lastWhole = cur[r];
        lastTransparent = stored(cur[r], old[r]);
    }
    return transparent < whole;
}

} // namespace lumorra
