#pragma once
// RGB frames into the planes a video encoder takes (YUV 4:2:0, or RGB laid
// out as the encoder wants it), converted by libswscale. Most of a frame of a
// run is what the frame before showed, so the planes are kept from one frame
// to the next and only bands of rows that changed are converted again; a band
// is converted with a margin of rows around it, so that the 4:2:0 chroma
// filter sees the same neighbours as in a conversion of the whole frame and
// every value comes out the same. Internal to src/render.

#include <QImage>
#include <QSize>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

struct SwsContext;

namespace lumorra {

class PictureConverter {
public:
    // size: the frames' size (even for 4:2:0). yuvBt709: RGB into limited-range
    // BT.709 YUV, as the stream is tagged; otherwise the bytes are only moved.
    PictureConverter(QSize size, AVPixelFormat format, bool yuvBt709);
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // False when libswscale cannot convert to format or memory ran out.
    bool Valid() const { return whole_ != nullptr; }

    // Puts frame (RGB32, of the size given) into picture. picture must hold
    // what the previous call put into it: only rows that changed since that
    // call's frame are converted (all of them on the first call, or with
    // whole set). Returns the number of rows converted.
    int Convert(const QImage& frame, AVFrame* picture, bool whole = false);

    // Rows of a band, and of the margin converted on either side of it.
    static constexpr int BandRows = 64;
    static constexpr int MarginRows = 16;

private:
    void ConvertBand(const QImage& frame, int top, int bottom, AVFrame* picture);

    QSize size_;
    AVPixelFormat format_;
    SwsContext* whole_ = nullptr;
    SwsContext* band_ = nullptr;   // null when the frame is too low for bands
    AVFrame* bandPicture_ = nullptr;
    QImage previous_;
};

} // namespace lumorra
