#pragma once
// RGB frames into the planes a video encoder takes (YUV 4:2:0, or RGB laid
// out as the encoder wants it), converted by libswscale. Most of a frame of a
// run is what the frame before showed, so the planes are kept from one frame
// to the next and only the tiles that changed are converted again (in a run,
// a moving object and a few texts: narrow columns). A tile is converted with a
// margin around it, so that the 4:2:0 chroma filter sees the same neighbours
// as in a conversion of the whole frame and every value comes out the same.
// Internal to src/export.

#include "kernel/canvas.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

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
    // what the previous call put into it: only tiles that changed since that
    // call's frame are converted (all of the frame on the first call). Told
    // that frame differs from the previous call's at most within mayDiffer
    // (one span per row), it converts the tiles there without comparing;
    // told nothing (empty), it compares with a copy of the frame before.
    // Returns the number of pixels converted (margins not counted).
    std::int64_t Convert(const QImage& frame, AVFrame* picture, const RowSpans& mayDiffer = {});

    // A tile's size, and the margin converted on each side of it. A frame
    // narrower or lower than two tiles with margins has one tile across or down.
    static constexpr int TileRows = 64;
    static constexpr int TileColumns = 128;
    static constexpr int Margin = 16;

private:
    // All of frame, and a copy of it to compare the next one with unless told.
    std::int64_t ConvertWhole(const QImage& frame, AVFrame* picture, bool told);
    // Per row, what changed: as told (dropping the copy of the frame before),
    // or as found by comparing with it.
    RowSpans SpansTold(const RowSpans& mayDiffer);
    RowSpans SpansCompared(const QImage& frame) const;
    // The tiles that spans reach, with their chroma's reach around them.
    std::vector<QRect> ChangedTiles(const RowSpans& spans) const;
    void ConvertTile(const QImage& frame, const QRect& tile, AVFrame* picture);

    QSize size_;
    AVPixelFormat format_;
    QSize tile_;                  // size of a tile
    QSize tileInput_;             // with its margins
    SwsContext* whole_ = nullptr;
    SwsContext* tileContext_ = nullptr;   // null when the frame is one tile
    AVFrame* tilePicture_ = nullptr;
    QImage previous_;          // the last frame, while the next one is to be compared with it
    bool converted_ = false;   // a frame was converted: the picture holds it
};

} // namespace lumorra
