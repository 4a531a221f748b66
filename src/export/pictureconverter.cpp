#include "export/pictureconverter.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumorra {

namespace {

// How far a pixel's change reaches into the chroma values around it; the
// margins are twice that, so a tile's own pixels see no edge of the tile.
constexpr int Reach = PictureConverter::Margin / 2;

SwsContext* MakeContext(int width, int height, AVPixelFormat format, bool yuvBt709)
{
    SwsContext* c = sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, format,
                                   SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    // Full-range RGB in, limited-range BT.709 out.
    if (c && yuvBt709)
        sws_setColorspaceDetails(c, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
                                 1 << 16, 1 << 16);
    return c;
}

// One side: tiles of tile with margins when the side holds two of them, else the whole side.
void Split(int side, int tile, int& tileSide, int& inputSide)
{
    const bool split = side >= 2 * (tile + 2 * PictureConverter::Margin);
    tileSide = split ? tile : side;
    inputSide = split ? tile + 2 * PictureConverter::Margin : side;
}

} // namespace

PictureConverter::PictureConverter(QSize size, AVPixelFormat format, bool yuvBt709) : size_(size), format_(format)
{
    whole_ = MakeContext(size.width(), size.height(), format, yuvBt709);
    int tileW = 0, tileH = 0, inputW = 0, inputH = 0;
    Split(size.width(), TileColumns, tileW, inputW);
    Split(size.height(), TileRows, tileH, inputH);
    tile_ = QSize(tileW, tileH);
    tileInput_ = QSize(inputW, inputH);
    if (!whole_ || tileInput_ == size)
        return;
    tileContext_ = MakeContext(inputW, inputH, format, yuvBt709);
    tilePicture_ = av_frame_alloc();
    if (tileContext_ && tilePicture_) {
        tilePicture_->format = format;
        tilePicture_->width = inputW;
        tilePicture_->height = inputH;
        if (av_frame_get_buffer(tilePicture_, 0) >= 0)
            return;
    }
    sws_freeContext(whole_);
    whole_ = nullptr;
}

PictureConverter::~PictureConverter()
{
    sws_freeContext(whole_);
    sws_freeContext(tileContext_);
    av_frame_free(&tilePicture_);
}

std::int64_t PictureConverter::Convert(const QImage& frame, AVFrame* picture, const RowSpans& mayDiffer)
{
    const bool told = mayDiffer.size() == std::size_t(size_.height());
    if (!tileContext_ || !converted_ || (!told && previous_.isNull()))
        return ConvertWhole(frame, picture, told);
    // Which tiles to convert is settled before previous_ moves on.
    const std::vector<QRect> changed = ChangedTiles(told ? SpansTold(mayDiffer) : SpansCompared(frame));
    std::int64_t converted = 0;
    for (const QRect& tile : changed) {
        ConvertTile(frame, tile, picture);
        for (int y = tile.top(); y <= tile.bottom() && !previous_.isNull(); ++y)
            std::memcpy(previous_.scanLine(y) + tile.left() * 4, frame.constScanLine(y) + tile.left() * 4,
                        std::size_t(tile.width()) * 4);
        converted += std::int64_t(tile.width()) * tile.height();
    }
    return converted;
}

std::int64_t PictureConverter::ConvertWhole(const QImage& frame, AVFrame* picture, bool told)
{
    const uint8_t* planes[1] = {frame.constBits()};
    const int strides[1] = {int(frame.bytesPerLine())};
    sws_scale(whole_, planes, strides, 0, size_.height(), picture->data, picture->linesize);
    converted_ = true;
    // A copy of its own to find what the next frame changed, unless it is
    // told: the caller may draw into its image through memory Qt does not see.
    previous_ = tileContext_ && !told ? frame.copy() : QImage();
    return std::int64_t(size_.width()) * size_.height();
}

RowSpans PictureConverter::SpansTold(const RowSpans& mayDiffer)
{
    // Told where the frame may differ, it takes that as changed and keeps no
    // copy of the frame before (8 MB at 1920x1080) to compare with: a tile
    // converted again that did not change gets the values it had.
    previous_ = QImage();
    const int width = size_.width();
    RowSpans spans(std::size_t(size_.height()));
    for (std::size_t y = 0; y < spans.size(); ++y)
        mayDiffer[y].forEach([&](int first, int last) { spans[y].add(std::max(first, 0), std::min(last, width - 1)); });
    return spans;
}

RowSpans PictureConverter::SpansCompared(const QImage& frame) const
{
    const int width = size_.width();
    const std::size_t rowBytes = std::size_t(width) * 4;
    RowSpans spans(std::size_t(size_.height()));
    for (int y = 0; y < size_.height(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const auto* before = reinterpret_cast<const QRgb*>(previous_.constScanLine(y));
        if (std::memcmp(now, before, rowBytes) == 0)
            continue;
        int first = 0, last = width - 1;
        while (now[first] == before[first])
            ++first;
        while (now[last] == before[last])
            --last;
        spans[std::size_t(y)].add(first, last);
    }
    return spans;
}

std::vector<QRect> PictureConverter::ChangedTiles(const RowSpans& spans) const
{
    // A change within Reach of a tile's edge changes the tile's own chroma too.
    const int width = size_.width(), height = size_.height();
    std::vector<QRect> changed;
    for (int top = 0; top < height; top += tile_.height()) {
        const int bottom = std::min(top + tile_.height(), height);
        for (int left = 0; left < width; left += tile_.width()) {
            const int right = std::min(left + tile_.width(), width);
            bool hit = false;
            for (int y = std::max(top - Reach, 0); y < std::min(bottom + Reach, height) && !hit; ++y)
                spans[std::size_t(y)].forEach([&](int first, int last) {
                    hit = hit || (first < right + Reach && last >= left - Reach);
                });
            if (hit)
                changed.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
        }
    }
    return changed;
}

void PictureConverter::ConvertTile(const QImage& frame, const QRect& tile, AVFrame* picture)
{
    // The tile with its margins, which stop at the frame's edges (where the
    // whole conversion's filter stops too).
    const int x0 = std::clamp(tile.left() - Margin, 0, size_.width() - tileInput_.width());
    const int y0 = std::clamp(tile.top() - Margin, 0, size_.height() - tileInput_.height());
    const uint8_t* planes[1] = {frame.constScanLine(y0) + std::ptrdiff_t(x0) * 4};
    const int strides[1] = {int(frame.bytesPerLine())};
    sws_scale(tileContext_, planes, strides, 0, tileInput_.height(), tilePicture_->data, tilePicture_->linesize);
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format_);
    for (int plane = 0; plane < av_pix_fmt_count_planes(format_); ++plane) {
        // The chroma planes of 4:2:0 have a row for every two.
        const int shift = plane == 1 || plane == 2 ? layout->log2_chroma_h : 0;
        // Bytes before a column, in this plane: the linesize of a picture that wide.
        const auto offset = [&](int x) { return x > 0 ? std::ptrdiff_t(av_image_get_linesize(format_, x, plane)) : 0; };
        const std::ptrdiff_t from = offset(tile.left()), to = offset(tile.right() + 1), skip = offset(x0);
        for (int y = tile.top() >> shift; y < (tile.bottom() + 1) >> shift; ++y)
            std::memcpy(picture->data[plane] + std::ptrdiff_t(y) * picture->linesize[plane] + from,
                        tilePicture_->data[plane] + std::ptrdiff_t(y - (y0 >> shift)) * tilePicture_->linesize[plane] +
                            (from - skip),
                        std::size_t(to - from));
    }
}

} // namespace lumorra
