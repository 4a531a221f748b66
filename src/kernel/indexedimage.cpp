/*
 * Turns a picture into 8-bit palette form in one pass, adding colours to the table in order of
 * first appearance and giving up at the 257th.
 */
#include "kernel/indexedimage.h"

#include <QList>

namespace lumorra {

QImage ToIndexed8(const QImage& image)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    // An empty picture, or one that cannot be allocated, also comes back null.
    if (out.isNull())
        return out;
    QList<QRgb> table;
    table.reserve(256);
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // Alpha is forced to opaque, so ARGB32 pixels differing only in alpha share one entry.
            const QRgb c = src[x] | 0xFF000000u;
            if (c != last || lastIndex < 0) {
                // Colours come in long runs, so a search is needed only at their edges.
                lastIndex = int(table.indexOf(c));
                if (lastIndex < 0) {
                    // Indices 0 to 255 are taken; another would not fit the uchar.
                    if (table.size() == 256)
                        return QImage();
                    lastIndex = int(table.size());
                    table.append(c);
                }
                last = c;
            }
            dst[x] = uchar(lastIndex);
        }
    }
    out.setColorTable(table);
    return out;
}

} // namespace lumorra
