/*
 * Turns one rectangle of a frame into palette indices through libimagequant, for a rectangle with
 * too many colours for an exact map. The pixels are repacked as RGBA bytes, the most common colour
 * is pinned, and the library then picks a palette and maps each pixel to it. The result is shifted
 * to the numbering GifFile stores, where index 0 is kept for transparency. A failing step raises
 * WriteError, and the library's objects are freed on the way out.
 */
#include "export/gifquantizer.h"

#include "export/writeerror.h"

#include <libimagequant.h>

#include <QHash>

#include <cstring>
#include <memory>
#include <vector>

namespace lumorra {

namespace {

struct AttrFree { void operator()(liq_attr* a) const { liq_attr_destroy(a); } };
struct ImageFree { void operator()(liq_image* i) const { liq_image_destroy(i); } };
struct ResultFree { void operator()(liq_result* r) const { liq_result_destroy(r); } };

[[noreturn]] void Fail(const char* what)
{
    throw WriteError(std::string("cannot choose a GIF frame's colours: ") + what);
}

// The rectangle's pixels as R, G, B, A bytes, the order the library reads.
std::vector<unsigned char> RgbaBytes(const QImage& frame, const QRect& rect)
{
    const QImage part = frame.copy(rect).convertToFormat(QImage::Format_RGBA8888);
    if (part.isNull())
        Fail("out of memory");
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    std::vector<unsigned char> bytes(rowBytes * std::size_t(rect.height()));
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(bytes.data() + rowBytes * std::size_t(y), part.constScanLine(y), rowBytes);
    return bytes;
}

// The colour most pixels of the rectangle have, counted on a sparse grid: the
// page, which flickers from frame to frame if it is only approximated.
QRgb MostCommon(const QImage& frame, const QRect& rect)
{
    // A 100x100 rectangle gives 15x15 samples; one at most 7 pixels on each side is judged by its
    // top left pixel alone.
    constexpr int Step = 7;
    QHash<QRgb, int> counts;
    QRgb best = frame.pixel(rect.topLeft());
    int bestCount = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += Step) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); x += Step) {
            // The top byte of an RGB32 pixel carries no colour, so it is set to keep equal colours
            // under one key.
            const int n = ++counts[row[x] | 0xFF000000u];
            if (n > bestCount) {
                bestCount = n;
                best = row[x] | 0xFF000000u;
            }
        }
    }
    return best;
}

} // namespace

GifFrame QuantizedGifFrame(const QImage& frame, const QRect& rect, int maxColors)
{
    const std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), maxColors) != LIQ_OK)
        Fail("the library cannot be set up");
    // The library reads these bytes in place, so they are declared before image and outlive it.
    std::vector<unsigned char> bytes = RgbaBytes(frame, rect);
    const std::unique_ptr<liq_image, ImageFree> image(
        liq_image_create_rgba(attr.get(), bytes.data(), rect.width(), rect.height(), 0));
    if (!image)
        Fail("the library does not take the picture");
    const QRgb page = MostCommon(frame, rect);
    liq_image_add_fixed_color(image.get(), liq_color{std::uint8_t(qRed(page)), std::uint8_t(qGreen(page)),
                                                     std::uint8_t(qBlue(page)), 255});
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
        Fail("the library found no palette");
    const std::unique_ptr<liq_result, ResultFree> result(raw);
    GifFrame out;
    out.rect = rect;
    out.pixels.resize(std::size_t(rect.width()) * std::size_t(rect.height()));
    if (liq_write_remapped_image(result.get(), image.get(), out.pixels.data(), out.pixels.size()) != LIQ_OK)
        Fail("the library could not map the picture");
    // Read after the remapping, which may still refine the palette; the result owns it.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i)
        out.colors.push_back(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    // Index 0 is transparency: the library's indices move up by one.
    for (std::uint8_t& p : out.pixels)
        ++p;
    return out;
}

} // namespace lumorra
