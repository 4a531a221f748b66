#include "render/pictureconverter.h"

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

constexpr int BandInputRows = PictureConverter::BandRows + 2 * PictureConverter::MarginRows;
// How far a row's change reaches into the chroma rows around it; the margins
// are twice that, so the rows at a band's edge see no edge of the band.
constexpr int ReachRows = PictureConverter::MarginRows / 2;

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

} // namespace

PictureConverter::PictureConverter(QSize size, AVPixelFormat format, bool yuvBt709) : size_(size), format_(format)
{
    whole_ = MakeContext(size.width(), size.height(), format, yuvBt709);
    // A frame of a few bands gains nothing from them.
    if (!whole_ || size.height() < 2 * BandInputRows)
        return;
    band_ = MakeContext(size.width(), BandInputRows, format, yuvBt709);
    bandPicture_ = av_frame_alloc();
    if (band_ && bandPicture_) {
        bandPicture_->format = format;
        bandPicture_->width = size.width();
        bandPicture_->height = BandInputRows;
        if (av_frame_get_buffer(bandPicture_, 0) >= 0)
            return;
    }
    sws_freeContext(whole_);
    whole_ = nullptr;
}

PictureConverter::~PictureConverter()
{
    sws_freeContext(whole_);
    sws_freeContext(band_);
    av_frame_free(&bandPicture_);
}

int PictureConverter::Convert(const QImage& frame, AVFrame* picture, bool whole)
{
    const int height = size_.height();
    const std::size_t rowBytes = std::size_t(size_.width()) * 4;
    if (whole || previous_.isNull() || !band_) {
        const uint8_t* planes[1] = {frame.constBits()};
        const int strides[1] = {int(frame.bytesPerLine())};
        sws_scale(whole_, planes, strides, 0, height, picture->data, picture->linesize);
        // A copy of its own: the caller may draw into its image through memory Qt does not see.
        if (band_)
            previous_ = frame.copy();
        return height;
    }
    // Which bands to convert is settled before any row of previous_ moves on.
    // The 4:2:0 chroma filter reaches a few rows into the next band: a change
    // that near the border changes that band's chroma too.
    std::vector<char> changed(std::size_t((height + BandRows - 1) / BandRows), 0);
    for (std::size_t band = 0; band < changed.size(); ++band) {
        const int top = int(band) * BandRows;
        const int end = std::min(top + BandRows + ReachRows, height);
        for (int y = std::max(top - ReachRows, 0); y < end && !changed[band]; ++y)
            changed[band] = std::memcmp(frame.constScanLine(y), previous_.constScanLine(y), rowBytes) != 0;
    }
    int converted = 0;
    for (std::size_t band = 0; band < changed.size(); ++band) {
        if (!changed[band])
            continue;
        const int top = int(band) * BandRows;
        const int bottom = std::min(top + BandRows, height);
        ConvertBand(frame, top, bottom, picture);
        for (int y = top; y < bottom; ++y)
            std::memcpy(previous_.scanLine(y), frame.constScanLine(y), rowBytes);
        converted += bottom - top;
    }
    return converted;
}

void PictureConverter::ConvertBand(const QImage& frame, int top, int bottom, AVFrame* picture)
{
    // The band with its margins, which stop at the frame's edges (where the
    // whole conversion's filter stops too).
    const int start = std::clamp(top - MarginRows, 0, size_.height() - BandInputRows);
    const uint8_t* planes[1] = {frame.constScanLine(start)};
    const int strides[1] = {int(frame.bytesPerLine())};
    sws_scale(band_, planes, strides, 0, BandInputRows, bandPicture_->data, bandPicture_->linesize);
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format_);
    for (int plane = 0; plane < av_pix_fmt_count_planes(format_); ++plane) {
        // The chroma planes of 4:2:0 have a row for every two.
        const int shift = plane == 1 || plane == 2 ? layout->log2_chroma_h : 0;
        const std::size_t bytes = std::size_t(av_image_get_linesize(format_, size_.width(), plane));
        for (int y = top >> shift; y < bottom >> shift; ++y)
            std::memcpy(picture->data[plane] + std::ptrdiff_t(y) * picture->linesize[plane],
                        bandPicture_->data[plane] + std::ptrdiff_t(y - (start >> shift)) * bandPicture_->linesize[plane],
                        bytes);
    }
}

} // namespace lumorra
