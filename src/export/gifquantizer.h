#pragma once
// The colours of a GIF frame that holds more than a colour map can: smooth
// lines and letters blend every colour they cross with the page. libimagequant
// chooses the map for the frame's changed rectangle and maps its pixels onto
// it, so the stored frame stays close to the drawn one. Internal to src/export.

#include "export/giffile.h"

#include <QImage>
#include <QRect>

namespace lumorra {

// rect of frame (Format_RGB32) as a frame of at most maxColors colours
// (index 0 stays free for transparency and is not used). The rectangle's most
// common colour, the page, is kept exactly. Raises WriteError when the library fails.
GifFrame QuantizedGifFrame(const QImage& frame, const QRect& rect, int maxColors);

} // namespace lumorra
