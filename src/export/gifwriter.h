#pragma once
// GIF through giflib (see gifwriter.cpp for how a frame is stored).

#include "export/animationwriter.h"
#include "export/giffile.h"
#include "export/workqueue.h"
#include "kernel/canvas.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumorra {

struct FrameChanges;

// The time a GIF stores for a frame of ms: whole hundredths of a second, at
// least 2 (browsers play anything shorter at 100 ms).
std::int64_t GifDelayCs(std::int64_t ms);

// Raises UsageError for a size or options a GIF cannot hold, WriteError when
// the file cannot be created.
std::unique_ptr<AnimationWriter> OpenGifWriter(const QString& path, QSize size, const AnimationOptions& options);

class GifWriter : public AnimationWriter {
public:
    GifWriter(const QString& path, QSize size, const AnimationOptions& options);

    void AddFrame(const QImage& frame, int durationMs) override;
    void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed) override;
    void Finish() override;

private:
    // A frame waiting to be written.
    struct Pending {
        GifFrame frame;
        std::int64_t earlierCs = 0;        // delays of identical frames merged into it
        int lastDurationMs = 0;
    };

    void CheckUsable();
    // The index of color in the frame being built; adds it to the frame's colours.
    std::uint8_t IndexOf(QRgb color, std::vector<QRgb>& colors);
    // The changed rectangle of frame as indices into a colour map of its own:
    // exact when its colours fit, chosen by the quantizer when they do not.
    GifFrame Numbered(const QImage& frame, const FrameChanges& changes);
    // The same, exact; sets tooManyColors_ and stops early when they do not fit.
    GifFrame NumberedExactly(const QImage& frame, const FrameChanges& changes);
    // One row of the rectangle [left, right] stored as it is, or with the
    // pixels outside changed (first > last: none) transparent.
    std::uint8_t* NumberRow(const QRgb* row, int left, int right, std::uint8_t* out, std::vector<QRgb>& colors);
    std::uint8_t* NumberRowOver(const QRgb* row, const QRgb* before, std::pair<int, int> changed, int left, int right,
                                std::uint8_t* out, std::vector<QRgb>& colors);

    QString path_;
    QSize size_;
    AnimationOptions options_;
    std::optional<GifFile> file_;   // opened once the options are checked
    QRgb lastColor_ = 0;
    std::uint8_t lastIndex_ = GifFile::TransparentIndex;
    bool tooManyColors_ = false;   // the frame being numbered holds more than a map can
    QImage previous_;
    Pending pending_;
    bool havePending_ = false;
    bool finished_ = false;
    std::string failure_;

    // Frames and their delays, one waiting besides the one being packed.
    // Last: destroyed first, it drops what waits before giflib and the file go.
    WorkQueue<std::pair<GifFrame, std::int64_t>> packing_{
        1, [this](std::pair<GifFrame, std::int64_t>& item) { file_->Put(item.first, item.second); }};
};

} // namespace lumorra
