// GIF through giflib, lossless wherever a frame's changes hold at most 255
// colours (see gifquantizer.h for those that hold more). The frames are drawn with a handful of colours,
// and the part of a frame that changed holds fewer still (often black, white,
// yellow and "unchanged"): each frame therefore gets a colour map of its own,
// just large enough for the colours it stores (index 0 is transparency). LZW
// codes start one bit wider than the map's index size, so a map of 4 entries
// packs a frame far tighter than one of 256 would.
//
// A frame after the first stores only the rectangle that changed, drawn with
// "do not dispose" over the previous picture. Within the rectangle, a pixel
// that did not change may be stored as it is or as transparent, and whichever
// gives fewer runs of equal indices is taken for the whole frame: LZW pays
// for each run, and a long uniform run costs more the longer it is. A moving
// stick on black makes one run per row when stored as it is, but three with
// transparency (the gap between its old and new place, both sides of it);
// unchanged detail within the rectangle, such as text or a dashed line, favours
// transparency. On the runs this program draws, storing as it is wins by 7 to
// 14 % of the file.
//
// Each frame is held back until the next one arrives: an identical next frame
// only lengthens its delay, and only at Finish is it known which frame is the
// last one that gets the hold time.
//
// Packing a frame with LZW (giflib, GifFile) takes about as long as finding
// what changed and numbering its colours, so it runs on a thread of its own
// behind a queue of two frames, and the two halves of the work overlap.

#include "export/gifwriter.h"

#include "export/animationfile.h"
#include "export/gifchanges.h"
#include "export/gifquantizer.h"
#include "export/usageerror.h"
#include "export/writeerror.h"

#include <QRect>

#include <algorithm>

namespace lumorra {

namespace {

constexpr int MaxColors = 255;        // in one frame, plus the transparent index 0
constexpr int TransparentIndex = GifFile::TransparentIndex;
constexpr int MaxSide = 65535;
constexpr int MaxRepeats = 65535;     // the NETSCAPE2.0 loop count is 16 bits

} // namespace

// GIF delays count hundredths of a second. Browsers play anything under 20 ms
// at 100 ms, so nothing shorter is written.
std::int64_t GifDelayCs(std::int64_t ms) { return std::max<std::int64_t>(2, (ms + 5) / 10); }

std::unique_ptr<AnimationWriter> OpenGifWriter(const QString& path, QSize size, const AnimationOptions& options)
{
    return std::make_unique<GifWriter>(path, size, options);
}

GifWriter::GifWriter(const QString& path, QSize size, const AnimationOptions& options)
    : path_(path), size_(size), options_(options)
{
    if (size.isEmpty() || size.width() > MaxSide || size.height() > MaxSide)
        throw UsageError(QStringLiteral("cannot write %1: a GIF of %2x%3 pixels (1 to %4 on each side)")
                             .arg(path).arg(size.width()).arg(size.height()).arg(MaxSide).toStdString());
    if (options.loopCount < 0 || options.loopCount > MaxRepeats + 1)
        throw UsageError(QStringLiteral("cannot write %1: a GIF plays 1 to %2 times or forever (0), not %3")
                             .arg(path).arg(MaxRepeats + 1).arg(options.loopCount).toStdString());
    if (options.holdMs < 0)
        throw UsageError(QStringLiteral("cannot write %1: a hold time of %2 ms").arg(path).arg(options.holdMs).toStdString());
    file_.emplace(path, size, options.loopCount);
}

void GifWriter::CheckUsable()
{
    packing_.RaiseIfFailed();
    if (!failure_.empty())
        throw WriteError(failure_);
    if (finished_)
        throw Error(QStringLiteral("cannot write %1: the animation is already finished").arg(path_).toStdString());
}

std::uint8_t GifWriter::IndexOf(QRgb color, std::vector<QRgb>& colors)
{
    color |= 0xFF000000u;
    // Colours come in long runs: most pixels are the colour of the one before.
    if (color == lastColor_ && lastIndex_ != TransparentIndex)
        return lastIndex_;
    auto found = std::find(colors.begin(), colors.end(), color);
    if (found == colors.end()) {
        if (int(colors.size()) == MaxColors) {
            tooManyColors_ = true;
            return TransparentIndex;
        }
        colors.push_back(color);
        found = colors.end() - 1;
    }
    lastColor_ = color;
    lastIndex_ = std::uint8_t(found - colors.begin() + 1);
    return lastIndex_;
}

void GifWriter::AddFrame(const QImage& frame, int durationMs)
{
    AddChangedFrame(frame, durationMs, {});
}

void GifWriter::AddChangedFrame(const QImage& input, int durationMs, const RowSpans& mayDiffer)
{
    CheckUsable();
    const QImage frame = CheckedFrame(input, size_, durationMs, path_);
    const FrameChanges changes = FindChanges(frame, previous_, mayDiffer);
    if (changes.rect.isEmpty()) {
        // Nothing new to show: the waiting frame stays up for this one's time too.
        pending_.earlierCs += GifDelayCs(pending_.lastDurationMs);
        pending_.lastDurationMs = durationMs;
        return;
    }
    Pending next{Numbered(frame, changes), 0, durationMs};
    if (havePending_) {
        const std::int64_t delayCs = pending_.earlierCs + GifDelayCs(pending_.lastDurationMs);
        packing_.Put({std::move(pending_.frame), delayCs});
    }
    pending_ = std::move(next);
    havePending_ = true;
    previous_ = frame;
}

GifFrame GifWriter::Numbered(const QImage& frame, const FrameChanges& changes)
{
    GifFrame exact = NumberedExactly(frame, changes);
    if (!tooManyColors_)
        return exact;
    // Smooth lines and letters: more colours than one map holds. The whole
    // rectangle is stored, close to the drawing, with a map chosen for it.
    tooManyColors_ = false;
    try {
        return QuantizedGifFrame(frame, changes.rect, MaxColors);
    } catch (const WriteError& e) {
        failure_ = e.what();   // every later call raises it again
        throw;
    }
}

GifFrame GifWriter::NumberedExactly(const QImage& frame, const FrameChanges& changes)
{
    const QRect& changed = changes.rect;
    GifFrame next;
    next.rect = changed;
    next.transparent = !previous_.isNull() && FewerRunsWithTransparency(frame, previous_, changed);
    next.pixels.resize(std::size_t(changed.width()) * std::size_t(changed.height()));
    std::uint8_t* out = next.pixels.data();
    lastIndex_ = TransparentIndex;   // a new frame, new indices
    for (int y = changed.top(); y <= changed.bottom() && !tooManyColors_; ++y) {
        const auto* cur = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        if (!next.transparent) {
            out = NumberRow(cur, changed.left(), changed.right(), out, next.colors);
            continue;
        }
        const auto* old = reinterpret_cast<const QRgb*>(previous_.constScanLine(y));
        out = NumberRowOver(cur, old, changes.spans[std::size_t(y)], changed.left(), changed.right(), out,
                            next.colors);
    }
    return next;
}

std::uint8_t* GifWriter::NumberRow(const QRgb* row, int left, int right, std::uint8_t* out, std::vector<QRgb>& colors)
{
    // Stored as it is: a run of one colour is numbered once and filled.
    const QRgb* p = row + left;
    const QRgb* const end = row + right + 1;
    while (p != end) {
        const QRgb color = *p;
        const QRgb* const runEnd = std::find_if(p + 1, end, [color](QRgb c) { return c != color; });
        out = std::fill_n(out, runEnd - p, IndexOf(color, colors));
        p = runEnd;
    }
    return out;
}

std::uint8_t* GifWriter::NumberRowOver(const QRgb* row, const QRgb* before, std::pair<int, int> changed, int left,
                                       int right, std::uint8_t* out, std::vector<QRgb>& colors)
{
    // Most of the rectangle did not change: outside the row's span nothing
    // did, and inside it runs of equal pixels are found and filled at once.
    const auto [a, b] = changed;
    if (a > b)
        return std::fill_n(out, right - left + 1, std::uint8_t(TransparentIndex));
    out = std::fill_n(out, a - left, std::uint8_t(TransparentIndex));
    const QRgb* p = row + a;
    const QRgb* q = before + a;
    const QRgb* const end = row + b + 1;
    while (p != end) {
        const QRgb* differs = FirstDifference(p, end, q);
        out = std::fill_n(out, differs - p, std::uint8_t(TransparentIndex));
        q += differs - p;
        for (p = differs; p != end && *p != *q; ++p, ++q)
            *out++ = IndexOf(*p, colors);
    }
    return std::fill_n(out, right - b, std::uint8_t(TransparentIndex));
}

void GifWriter::Finish()
{
    CheckUsable();
    if (!havePending_)
        throw Error(QStringLiteral("cannot write %1: an animation without frames").arg(path_).toStdString());
    const int lastMs = std::max(options_.holdMs, pending_.lastDurationMs);
    const std::int64_t delayCs = pending_.earlierCs + GifDelayCs(lastMs);
    packing_.Put({std::move(pending_.frame), delayCs});
    havePending_ = false;
    packing_.Finish();
    try {
        file_->Close();
    } catch (const WriteError& e) {
        failure_ = e.what();
        throw;
    }
    finished_ = true;
}

} // namespace lumorra
