#include "picture/projectorletters.h"

#include "picture/look.h"

#include <QFontMetrics>

#include <algorithm>

namespace lumorra {

int ProjectorLetterSize(const CanvasFont& font, double pixelRatio, double scale, int areaHeight)
{
    CanvasFont grown = font;
    grown.size = ScaledPixels(font.size, scale / pixelRatio);
    // Rounding and hinting may leave a point short: measure the ink of a
    // capital and a digit, and grow a point at a time (a few at most).
    for (int tries = 0; tries < 100; ++tries) {
        const QFontMetrics metrics(Canvas::qtFont(grown, pixelRatio));
        if (metrics.tightBoundingRect(QStringLiteral("H0")).height() * ProjectorLetterShare >= areaHeight)
            break;
        ++grown.size;
    }
    return grown.size;
}

} // namespace lumorra
