// Lossless GIF through giflib. The frames are drawn with a handful of colours,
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
// Packing a frame with LZW (giflib) takes about as long as finding what changed
// and numbering its colours, so giflib runs on a thread of its own behind a
// queue of two frames, and the two halves of the work overlap.

#include "export/animation.h"
#include "export/animationfile.h"
#include "export/workqueue.h"

#include <gif_lib.h>

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace lumorra {

namespace {

constexpr int MaxColors = 255;        // in one frame, plus the transparent index 0
constexpr int TransparentIndex = 0;
constexpr int MaxDelayCs = 65535;     // a delay is 16 bits of 1/100 s
constexpr int MaxSide = 65535;
constexpr int MaxRepeats = 65535;     // the NETSCAPE2.0 loop count is 16 bits

std::int64_t DelayCs(std::int64_t ms) { return GifDelayCs(ms); }

// The first place in [a, end) where a and b differ, or end. Equal stretches are
// skipped a block at a time with memcmp, which the C library vectorizes: most
// of a frame is the same as the one before.
const QRgb* FirstDifference(const QRgb* a, const QRgb* end, const QRgb* b)
{
    constexpr std::ptrdiff_t Block = 32;
    while (end - a >= Block && std::memcmp(a, b, Block * sizeof(QRgb)) == 0) {
        a += Block;
        b += Block;
    }
    return std::mismatch(a, end, b).first;
}

// The last place in [begin, end) where a and b differ (b lines up with
// begin), or begin - 1 when they are equal.
const QRgb* LastDifference(const QRgb* begin, const QRgb* end, const QRgb* b)
{
    constexpr std::ptrdiff_t Block = 32;
    const QRgb* e = end;
    const QRgb* f = b + (end - begin);
    while (e - begin >= Block && std::memcmp(e - Block, f - Block, Block * sizeof(QRgb)) == 0) {
        e -= Block;
        f -= Block;
    }
    while (e != begin && e[-1] == f[-1]) {
        --e;
        --f;
    }
    return e - 1;
}

} // namespace

// GIF delays count hundredths of a second. Browsers play anything under 20 ms
// at 100 ms, so nothing shorter is written.
std::int64_t GifDelayCs(std::int64_t ms) { return std::max<std::int64_t>(2, (ms + 5) / 10); }

bool FewerRunsWithTransparency(const QImage& frame, const QImage& previous, const QRect& rect)
{
    // In plain integer arithmetic, without comparisons, so that the compiler
    // takes several pixels at a time: this looks at every pixel of the rectangle.
    const auto differ = [](std::uint32_t a, std::uint32_t b) { const std::uint32_t d = a ^ b; return (d | (0u - d)) >> 31; };
    // A pixel as stored with transparency: 0 (never a pixel: RGB32 pixels are
    // opaque) where it did not change.
    const auto stored = [&](std::uint32_t now, std::uint32_t before) { return now & (0u - differ(now, before)); };
    std::int64_t whole = 0, transparent = 0;
    std::uint32_t lastWhole = 0, lastTransparent = 0;   // the end of the row before
    const int l = rect.left(), r = rect.right();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* cur = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
        const auto* old = reinterpret_cast<const std::uint32_t*>(previous.constScanLine(y));
        whole += differ(cur[l], lastWhole);
        transparent += differ(stored(cur[l], old[l]), lastTransparent);
        std::uint32_t w = 0, t = 0;
        for (int x = l + 1; x <= r; ++x) {
            w += differ(cur[x], cur[x - 1]);
            t += differ(stored(cur[x], old[x]), stored(cur[x - 1], old[x - 1]));
        }
        whole += w;
        transparent += t;
        lastWhole = cur[r];
        lastTransparent = stored(cur[r], old[r]);
    }
    return transparent < whole;
}

namespace {

int GifOutput(GifFileType* gif, const GifByteType* data, int size)
{
    return static_cast<TargetFile*>(gif->UserData)->Write(data, size) ? size : 0;
}

// Frees giflib's state. What it writes on the way goes to the temporary file,
// which QSaveFile removes unless it was committed.
struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

class GifWriter : public AnimationWriter {
public:
    GifWriter(const QString& path, QSize size, const AnimationOptions& options);

    void AddFrame(const QImage& frame, int durationMs) override;
    void AddChangedFrame(const QImage& frame, int durationMs, const RowSpans& changed) override;
    void Finish() override;

private:
    // A frame waiting to be written.
    struct Pending {
        QRect rect;
        std::vector<GifByteType> pixels;   // rect's indices, row by row
        std::vector<QRgb> colors;          // colors[i] has index i + 1
        bool transparent = false;
        std::int64_t earlierCs = 0;        // delays of identical frames merged into it
        int lastDurationMs = 0;
    };

    [[noreturn]] void Fail(const QString& reason);
    void Check(int gifResult);
    void CheckUsable();
    // The index of color in the frame being built; adds it to the frame's colours.
    GifByteType IndexOf(QRgb color, std::vector<QRgb>& colors);
    // On the packing thread: writes a frame with giflib.
    void Write(const Pending& frame, std::int64_t delayCs);
    void PutImage(const QRect& rect, GifByteType* pixels, const std::vector<QRgb>& colors, bool transparent,
                  int delayCs);

    QString path_;
    QSize size_;
    AnimationOptions options_;
    std::optional<TargetFile> file_;   // opened once the options are checked
    std::unique_ptr<GifFileType, GifCloser> gif_;   // after file_, which it writes to
    QRgb lastColor_ = 0;
    GifByteType lastIndex_ = TransparentIndex;
    QImage previous_;
    Pending pending_;
    bool havePending_ = false;
    bool finished_ = false;
    std::string failure_;

    // Frames and their delays, one waiting besides the one being packed.
    // Last: destroyed first, it drops what waits before giflib and the file go.
    WorkQueue<std::pair<Pending, std::int64_t>> packing_{
        1, [this](std::pair<Pending, std::int64_t>& item) { Write(item.first, item.second); }};
};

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

    file_.emplace(path);
    int error = 0;
    gif_.reset(EGifOpen(&*file_, GifOutput, &error));
    if (!gif_)
        Fail(QString::fromLatin1(GifErrorString(error)));
    EGifSetGifVersion(gif_.get(), true);

    // No global map: every frame brings its own.
    Check(EGifPutScreenDesc(gif_.get(), size.width(), size.height(), 8, TransparentIndex, nullptr));

    // The NETSCAPE2.0 value counts repeats after the first play: browsers and
    // Qt's reader (whose loopCount() reports that value) play it value + 1
    // times, and 0 means forever. Playing once is a GIF without the block.
    if (options.loopCount != 1) {
        const int repeats = options.loopCount == 0 ? 0 : options.loopCount - 1;
        const GifByteType loop[3] = {1, GifByteType(repeats & 0xFF), GifByteType(repeats >> 8)};
        Check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(gif_.get(), 11, "NETSCAPE2.0"));
        Check(EGifPutExtensionBlock(gif_.get(), 3, loop));
        Check(EGifPutExtensionTrailer(gif_.get()));
    }
}

void GifWriter::Fail(const QString& reason)
{
    // On the packing thread the error travels to the caller's next call instead.
    const std::string failure = QStringLiteral("cannot write %1: %2").arg(path_, reason).toStdString();
    if (!packing_.OnWorker())
        failure_ = failure;
    throw WriteError(failure);
}

void GifWriter::Check(int gifResult)
{
    if (gifResult == GIF_ERROR)
        Fail(file_->Failed() ? file_->Reason() : QString::fromLatin1(GifErrorString(gif_->Error)));
}

void GifWriter::CheckUsable()
{
    packing_.RaiseIfFailed();
    if (!failure_.empty())
        throw WriteError(failure_);
    if (finished_)
        throw Error(QStringLiteral("cannot write %1: the animation is already finished").arg(path_).toStdString());
}

GifByteType GifWriter::IndexOf(QRgb color, std::vector<QRgb>& colors)
{
    color |= 0xFF000000u;
    // Colours come in long runs: most pixels are the colour of the one before.
    if (color == lastColor_ && lastIndex_ != TransparentIndex)
        return lastIndex_;
    auto found = std::find(colors.begin(), colors.end(), color);
    if (found == colors.end()) {
        if (int(colors.size()) == MaxColors)
            Fail(QStringLiteral("a frame holds more than %1 colours, more than a GIF can show").arg(MaxColors));
        colors.push_back(color);
        found = colors.end() - 1;
    }
    lastColor_ = color;
    lastIndex_ = GifByteType(found - colors.begin() + 1);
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

    QRect changed;
    // Per row, the first and last pixel that changed (first > last: none).
    std::vector<std::pair<int, int>> spans(std::size_t(frame.height()), {0, frame.width() - 1});
    if (previous_.isNull()) {
        changed = frame.rect();
    } else {
        // Only where the frame may differ is it compared with the one before.
        const bool told = mayDiffer.size() == std::size_t(frame.height());
        int left = frame.width(), right = -1, top = -1, bottom = -1;
        for (int y = 0; y < frame.height(); ++y) {
            const RowSpan looked = told ? mayDiffer[std::size_t(y)] : RowSpan{0, frame.width() - 1};
            int a = frame.width(), b = -1;
            looked.forEach([&](int from, int to) {
                from = std::max(from, 0);
                to = std::min(to, frame.width() - 1);
                if (from > to)
                    return;
                const int w = to - from + 1;
                const auto* cur = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + from;
                const auto* old = reinterpret_cast<const QRgb*>(previous_.constScanLine(y)) + from;
                if (std::memcmp(cur, old, std::size_t(w) * sizeof(QRgb)) == 0)
                    return;
                a = std::min(a, from + int(FirstDifference(cur, cur + w, old) - cur));
                b = std::max(b, from + int(LastDifference(cur, cur + w, old) - cur));
            });
            if (a > b) {
                spans[std::size_t(y)] = {1, 0};
                continue;
            }
            spans[std::size_t(y)] = {a, b};
            left = std::min(left, a);
            right = std::max(right, b);
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (top >= 0)
            changed = QRect(QPoint(left, top), QPoint(right, bottom));
    }

    if (changed.isEmpty()) {
        // Nothing new to show: the waiting frame stays up for this one's time too.
        pending_.earlierCs += DelayCs(pending_.lastDurationMs);
        pending_.lastDurationMs = durationMs;
        return;
    }

    Pending next;
    next.rect = changed;
    next.transparent = !previous_.isNull() && FewerRunsWithTransparency(frame, previous_, changed);
    next.lastDurationMs = durationMs;
    next.pixels.resize(std::size_t(changed.width()) * std::size_t(changed.height()));
    GifByteType* out = next.pixels.data();
    lastIndex_ = TransparentIndex;   // a new frame, new indices
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        const auto* cur = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        if (!next.transparent) {
            // Stored as it is: a run of one colour is numbered once and filled.
            const QRgb* p = cur + changed.left();
            const QRgb* const end = cur + changed.right() + 1;
            while (p != end) {
                const QRgb color = *p;
                const QRgb* const runEnd = std::find_if(p + 1, end, [color](QRgb c) { return c != color; });
                out = std::fill_n(out, runEnd - p, IndexOf(color, next.colors));
                p = runEnd;
            }
            continue;
        }
        const auto* old = reinterpret_cast<const QRgb*>(previous_.constScanLine(y));
        // Most of the rectangle did not change: outside the row's span nothing
        // did, and inside it runs of equal pixels are found and filled at once.
        const auto [a, b] = spans[std::size_t(y)];
        if (a > b) {
            out = std::fill_n(out, changed.width(), GifByteType(TransparentIndex));
            continue;
        }
        out = std::fill_n(out, a - changed.left(), GifByteType(TransparentIndex));
        const QRgb* p = cur + a;
        const QRgb* q = old + a;
        const QRgb* const end = cur + b + 1;
        while (p != end) {
            const QRgb* differs = FirstDifference(p, end, q);
            out = std::fill_n(out, differs - p, GifByteType(TransparentIndex));
            q += differs - p;
            for (p = differs; p != end && *p != *q; ++p, ++q)
                *out++ = IndexOf(*p, next.colors);
        }
        out = std::fill_n(out, changed.right() - b, GifByteType(TransparentIndex));
    }

    if (havePending_) {
        const std::int64_t delayCs = pending_.earlierCs + DelayCs(pending_.lastDurationMs);
        packing_.Put({std::move(pending_), delayCs});
    }
    pending_ = std::move(next);
    havePending_ = true;
    previous_ = frame;
}

void GifWriter::Write(const Pending& frame, std::int64_t delayCs)
{
    // Delays beyond the 16 bits of one frame go to 1x1 transparent frames after it.
    PutImage(frame.rect, const_cast<GifByteType*>(frame.pixels.data()), frame.colors, frame.transparent,
             int(std::min<std::int64_t>(delayCs, MaxDelayCs)));
    for (delayCs -= MaxDelayCs; delayCs > 0; delayCs -= MaxDelayCs) {
        GifByteType nothing = TransparentIndex;
        PutImage(QRect(0, 0, 1, 1), &nothing, {}, true, int(std::min<std::int64_t>(delayCs, MaxDelayCs)));
    }
}

void GifWriter::PutImage(const QRect& rect, GifByteType* pixels, const std::vector<QRgb>& colors, bool transparent,
                         int delayCs)
{
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delayCs;
    gcb.TransparentColor = transparent ? TransparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = int(EGifGCBToExtension(&gcb, extension));
    Check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, length, extension));
    // The smallest map (a power of two, at least 4: LZW's least code size is
    // 2 bits) that holds the transparent index and the frame's colours.
    int entries = 4;
    while (entries < int(colors.size()) + 1)
        entries *= 2;
    std::vector<GifColorType> map(std::size_t(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colors.size(); ++i)
        map[i + 1] = GifColorType{GifByteType(qRed(colors[i])), GifByteType(qGreen(colors[i])),
                                  GifByteType(qBlue(colors[i]))};
    ColorMapObject* local = GifMakeMapObject(entries, map.data());
    if (!local)
        Fail(QStringLiteral("out of memory"));
    const int described =
        EGifPutImageDesc(gif_.get(), rect.left(), rect.top(), rect.width(), rect.height(), false, local);
    GifFreeMapObject(local);
    Check(described);
    Check(EGifPutLine(gif_.get(), pixels, rect.width() * rect.height()));
}

void GifWriter::Finish()
{
    CheckUsable();
    if (!havePending_)
        throw Error(QStringLiteral("cannot write %1: an animation without frames").arg(path_).toStdString());
    const int lastMs = std::max(options_.holdMs, pending_.lastDurationMs);
    const std::int64_t delayCs = pending_.earlierCs + DelayCs(lastMs);
    packing_.Put({std::move(pending_), delayCs});
    havePending_ = false;
    packing_.Finish();

    int error = 0;
    const int closed = EGifCloseFile(gif_.release(), &error);
    if (closed == GIF_ERROR)
        Fail(QString::fromLatin1(GifErrorString(error)));
    if (!file_->Commit())
        Fail(file_->Reason());
    finished_ = true;
}

} // namespace

std::unique_ptr<AnimationWriter> OpenGifWriter(const QString& path, QSize size, const AnimationOptions& options)
{
    return std::make_unique<GifWriter>(path, size, options);
}

} // namespace lumorra
