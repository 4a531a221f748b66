#include "kernel/canvas.h"

#include "kernel/smoothdrawing.h"


#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>

namespace lumorra {

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// Text further out than this cannot reach any surface; Qt's rectangles would overflow.
bool FarAway(int x, int y)
{
    constexpr int far = 1 << 24;
    return x < -far || x > far || y < -far || y > far;
}

// Nearer of black and white by distance in RGB space (ties cannot occur).
bool NearerWhite(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) > 382;
}

// Pixel x of a line of a monochrome canvas: most significant bit first, 1 white.
bool MonoBit(const uchar* line, int x)
{
    return (line[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void SetMonoBit(uchar* line, int x, bool white)
{
    const uchar mask = uchar(0x80 >> (x & 7));
    if (white)
        line[x >> 3] |= mask;
    else
        line[x >> 3] &= uchar(~mask);
}

// Whole pictures pass through here on every paste and paint: work on the
// lines, not pixel by pixel through QImage (which checks and detaches per call).
QImage MonoFromRgb(const QImage& rgb)
{
    QImage mono(rgb.size(), QImage::Format_Mono);
    mono.setColorTable({Black, White});
    mono.fill(1);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = mono.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            SetMonoBit(dst, x, NearerWhite(src[x]));
    }
    return mono;
}

// Brings any picture into one of the two formats a canvas uses.
QImage Normalized(const QImage& image)
{
    // A canvas's own monochrome picture (from the clipboard, say) is taken as it is.
    if (image.format() == QImage::Format_Mono && image.colorTable() == QList<QRgb>{Black, White})
        return image;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (image.depth() == 1)
        return MonoFromRgb(rgb);
    return rgb;
}

std::int64_t FloorDiv(__int128 num, __int128 den)  // den > 0
{
    __int128 q = num / den;
    if (num % den != 0 && num < 0)
        --q;
    return std::int64_t(q);
}

// Dash patterns of thin pens, as lengths of alternating on and off runs.
const std::vector<int>& Pattern(PenStyle style)
{
    static const std::vector<int> solid{};
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    default: return solid;
    }
}

// Offsets of the pixels a round pen of the given diameter covers around a point.
std::vector<QPoint> Disc(int diameter)
{
    std::vector<QPoint> offsets;
    const double centre = diameter % 2 ? 0.0 : -0.5;
    const double r2 = diameter * diameter / 4.0;
    const int lo = -(diameter / 2), hi = (diameter - 1) / 2;
    for (int dy = lo; dy <= hi; ++dy)
        for (int dx = lo; dx <= hi; ++dx) {
            const double ex = dx - centre, ey = dy - centre;
            if (ex * ex + ey * ey <= r2)
                offsets.emplace_back(dx, dy);
        }
    return offsets;
}

// Writes one colour into a picture, dropping what falls outside it. The
// colour is one the picture can hold (black or white on a monochrome one).
class PixelWriter {
public:
    PixelWriter(QImage& image, QRgb colour)
        : bits_(image.bits()), bpl_(image.bytesPerLine()), width_(image.width()), height_(image.height()),
          mono_(image.format() == QImage::Format_Mono), colour_(colour)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool mono() const { return mono_; }
    QRgb colour() const { return colour_; }

    void put(std::int64_t x, std::int64_t y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        uchar* line = bits_ + y * bpl_;
        if (mono_)
            SetMonoBit(line, int(x), colour_ == White);
        else
            reinterpret_cast<QRgb*>(line)[x] = colour_;
    }

    // Pixels from..to of row y, both included.
    void run(std::int64_t y, std::int64_t from, std::int64_t to) const
    {
        if (y < 0 || y >= height_)
            return;
        from = std::max<std::int64_t>(from, 0);
        to = std::min<std::int64_t>(to, width_ - 1);
        uchar* line = bits_ + y * bpl_;
        if (mono_) {
            for (std::int64_t x = from; x <= to; ++x)
                SetMonoBit(line, int(x), colour_ == White);
        } else if (from <= to) {
            std::fill(reinterpret_cast<QRgb*>(line) + from, reinterpret_cast<QRgb*>(line) + to + 1, colour_);
        }
    }

    // The pixel (x, y) of a colour picture, unchecked.
    QRgb* rgbAt(std::int64_t x, std::int64_t y) const { return reinterpret_cast<QRgb*>(bits_ + y * bpl_) + x; }
    qsizetype rgbStride() const { return bpl_ / qsizetype(sizeof(QRgb)); }

private:
    uchar* bits_;
    qsizetype bpl_;
    int width_, height_;
    bool mono_;
    QRgb colour_;
};

// A round pen wider than one pixel: its disc (see Disc) centred on a pixel.
class RoundPen {
public:
    RoundPen(const PixelWriter& out, int diameter)
        : out_(out), disc_(Disc(diameter)), half_(diameter / 2 + 1)
    {
        // The disc as offsets in the picture, for centres whose whole disc lies
        // on a colour picture (the common case), painted unchecked.
        if (!out.mono())
            for (const QPoint& d : disc_)
                offsets_.push_back(d.y() * out.rgbStride() + d.x());
    }

    void stamp(std::int64_t x, std::int64_t y) const
    {
        if (!out_.mono() && x >= half_ && y >= half_ && x < out_.width() - half_ && y < out_.height() - half_) {
            QRgb* centre = out_.rgbAt(x, y);
            for (qsizetype off : offsets_)
                centre[off] = out_.colour();
            return;
        }
        for (const QPoint& d : disc_)
            out_.put(x + d.x(), y + d.y());
    }

private:
    const PixelWriter& out_;
    std::vector<QPoint> disc_;
    std::vector<qsizetype> offsets_;
    int half_;  // the disc stays within this distance of its centre
};

// Whether the pixel at a position along a thin pen's path is painted.
class DashPattern {
public:
    explicit DashPattern(PenStyle style) : runs_(Pattern(style))
    {
        for (int run : runs_)
            period_ += run;
    }
    // 0 for a solid pen.
    int period() const { return period_; }
    bool on(std::int64_t index) const  // index >= 0
    {
        if (period_ == 0)
            return true;
        int pos = int(index % period_);
        for (size_t i = 0; i < runs_.size(); ++i) {
            if (pos < runs_[i])
                return i % 2 == 0;
            pos -= runs_[i];
        }
        return true;
    }

private:
    const std::vector<int>& runs_;
    int period_ = 0;
};

// Pixels first..last of one row, both included; empty when first > last.
struct Run {
    std::int64_t first = 1, last = 0;
    bool empty() const { return first > last; }
    std::int64_t length() const { return empty() ? 0 : last - first + 1; }
};

// The pixels of the ellipse in the box [left, right) x [top, bottom): those
// whose centre lies inside it. Its outline, the ring, is those of its pixels
// with a neighbour above, below, left or right that is not one of them.
class EllipsePixels {
public:
    EllipsePixels(int left, int top, int right, int bottom)
        : top_(top), bottom_(bottom),
          cx_((double(left) + double(right)) / 2), cy_((double(top) + double(bottom)) / 2),
          rx_((double(right) - double(left)) / 2), ry_((double(bottom) - double(top)) / 2)
    {
    }

    Run row(std::int64_t y) const
    {
        if (y < top_ || y >= bottom_)
            return {};
        // The ring asks for each row three times (as itself and as the
        // neighbour of the rows next to it), walking up or down: the last few
        // are kept rather than taken again through a square root.
        Remembered& kept = remembered_[std::size_t(y) % remembered_.size()];
        if (kept.valid && kept.y == y)
            return kept.run;
        const double t = (y + 0.5 - cy_) / ry_;
        Run r;
        if (!(t * t > 1)) {
            const double half = rx_ * std::sqrt(1 - t * t);
            r = {std::int64_t(std::ceil(cx_ - half - 0.5)), std::int64_t(std::floor(cx_ + half - 0.5))};
        }
        kept = {y, r, true};
        return r;
    }

    // The ring's pixels of row y: its left part and its right part, which are
    // one run (in parts[0]) where they meet.
    std::array<Run, 2> ring(std::int64_t y) const
    {
        const Run r = row(y);
        if (r.empty())
            return {};
        const Run above = row(y - 1), below = row(y + 1);
        if (above.empty() || below.empty())
            return {r, Run{}};
        // Left of the first pixel of either neighbour row, right of the last of either.
        const std::int64_t leftEnd = std::clamp(std::max(above.first, below.first) - 1, r.first, r.last);
        const std::int64_t rightStart = std::clamp(std::min(above.last, below.last) + 1, r.first, r.last);
        if (leftEnd + 1 >= rightStart)
            return {r, Run{}};
        return {Run{r.first, leftEnd}, Run{rightStart, r.last}};
    }

private:
    struct Remembered {
        std::int64_t y = 0;
        Run run;
        bool valid = false;
    };
    std::int64_t top_, bottom_;
    double cx_, cy_, rx_, ry_;
    mutable std::array<Remembered, 4> remembered_{};
};


// One segment of a polyline, walked along its major axis a (x or y) with the
// other coordinate b following it: the stretch from..to of a that can reach
// the surface, in steps of step, and b at from as bAtLo + quot, with the
// remainder rem of a division by divisor that moves by delta each step.
struct SegmentWalk {
    bool xMajor = true;
    std::int64_t length = 0;  // pixels along a, the last point included; 0: nothing to walk
    std::int64_t a0 = 0, step = 1, from = 0, to = 0;
    std::int64_t bAtLo = 0, quot = 0, rem = 0, divisor = 1, delta = 0;
    std::int64_t reach = 0, minorLimit = 0;  // a wide pen paints only for b in [-reach, minorLimit]
};

// The walk of the segment from p to q, its last point left out, on a surface
// of w x h pixels, for a pen that paints up to reach pixels about its path.
SegmentWalk WalkOf(QPoint p, QPoint q, std::int64_t w, std::int64_t h, std::int64_t reach)
{
    const std::int64_t x1 = p.x(), y1 = p.y(), x2 = q.x(), y2 = q.y();
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    SegmentWalk s;
    s.xMajor = std::llabs(dx) >= std::llabs(dy);
    s.length = s.xMajor ? std::llabs(dx) : std::llabs(dy);
    if (s.length == 0)
        return s;
    // The minor coordinate as a function of the major one, rounded half up in
    // absolute terms, so a line covers the same pixels in both directions.
    const std::int64_t a0 = s.xMajor ? x1 : y1, b0 = s.xMajor ? y1 : x1;
    const std::int64_t a1 = s.xMajor ? x2 : y2, b1 = s.xMajor ? y2 : x2;
    const std::int64_t aLo = std::min(a0, a1), aHi = std::max(a0, a1);
    const std::int64_t bAtLo = a0 < a1 ? b0 : b1, bAtHi = a0 < a1 ? b1 : b0;
    s.a0 = a0;
    s.step = a1 > a0 ? 1 : -1;
    // Only the part of the major axis that can reach the surface is walked.
    const std::int64_t limit = (s.xMajor ? w : h) + reach;
    s.from = a0;
    s.to = a1 - s.step;  // the last point is left out
    if (s.step > 0) {
        s.from = std::max(s.from, -reach);
        s.to = std::min(s.to, limit);
    } else {
        s.from = std::min(s.from, limit);
        s.to = std::max(s.to, -reach);
    }
    s.reach = reach;
    s.minorLimit = (s.xMajor ? h : w) + reach;
    // b(a) = bAtLo + floor((2 (a - aLo) db + den) / (2 den)), kept as quotient
    // and remainder and advanced one step of a at a time: the numerator moves
    // by 2 db per step, never more than the divisor, so one correction does.
    const std::int64_t db = bAtHi - bAtLo;
    const std::int64_t den = aHi - aLo;
    s.bAtLo = bAtLo;
    s.divisor = 2 * den;
    s.delta = 2 * db * s.step;
    const __int128 num0 = 2 * __int128(s.from - aLo) * db + den;
    s.quot = FloorDiv(num0, s.divisor);
    s.rem = std::int64_t(num0 - __int128(s.quot) * s.divisor);
    return s;
}

// The pixels of a segment's walk: a wide pen stamps its disc at each, a thin
// one paints the pixel alone where it is on the surface, and a dashed one
// only where its pattern is on (at position start on the walk's first pixel).
// Compiled apart for wide, dashed and thin solid pens and for either axis:
// rays and outlines are long, and this runs for each pixel.
template <bool Wide, bool Dashed, bool Mono, bool XMajor>
void WalkSegment(const SegmentWalk& s, const PixelWriter& out, const RoundPen* widePen, const DashPattern& pattern,
                 std::int64_t start)
{
    const auto surfaceWidth = std::uint64_t(out.width()), surfaceHeight = std::uint64_t(out.height());
    const std::int64_t a0 = s.a0, step = s.step, bAtLo = s.bAtLo, divisor = s.divisor, delta = s.delta;
    const std::int64_t reach = s.reach, minorLimit = s.minorLimit;
    const std::int64_t count = (s.to - s.from) * step + 1;
    std::int64_t quot = s.quot, rem = s.rem;
    std::int64_t a = s.from;
    for (std::int64_t i = 0; i < count; ++i, a += step) {
        const std::int64_t b = bAtLo + quot;
        // Without branches: a line's steps in b come irregularly, and
        // a mispredicted branch per pixel costs more than the sums.
        rem += delta;
        const std::int64_t up = rem >= divisor, down = rem < 0;
        rem += (down - up) * divisor;
        quot += up - down;
        if constexpr (Dashed) {
            if (!pattern.on(start + (a - a0) * step))
                continue;
        }
        if constexpr (Wide) {
            if (b < -reach || b > minorLimit)
                continue;
            widePen->stamp(XMajor ? a : b, XMajor ? b : a);
        } else {
            const std::int64_t x = XMajor ? a : b, y = XMajor ? b : a;
            if (std::uint64_t(x) >= surfaceWidth || std::uint64_t(y) >= surfaceHeight)
                continue;
            if constexpr (Mono)
                out.put(x, y);
            else
                *out.rgbAt(x, y) = out.colour();
        }
    }
}

// WalkSegment along the walk's major axis.
template <bool Wide, bool Dashed, bool Mono>
void WalkAlong(const SegmentWalk& s, const PixelWriter& out, const RoundPen* widePen, const DashPattern& pattern,
               std::int64_t start)
{
    if (s.xMajor)
        WalkSegment<Wide, Dashed, Mono, true>(s, out, widePen, pattern, start);
    else
        WalkSegment<Wide, Dashed, Mono, false>(s, out, widePen, pattern, start);
}

// One segment's walk with widePen, or without one with the thin pen's
// pattern; on a monochrome picture a thin pen always takes the dashed walk.
void DrawSegment(const SegmentWalk& s, const PixelWriter& out, const RoundPen* widePen, const DashPattern& pattern,
                 std::int64_t start)
{
    if (widePen)
        WalkAlong<true, false, false>(s, out, widePen, pattern, start);
    else if (out.mono())
        WalkAlong<false, true, true>(s, out, widePen, pattern, start);
    else if (pattern.period())
        WalkAlong<false, true, false>(s, out, widePen, pattern, start);
    else
        WalkAlong<false, false, false>(s, out, widePen, pattern, start);
}

// The ring of shape, whose rows are top to bottom - 1, solid: its pixels
// near the surface, each a pixel or, for a pen wider than one, a disc of it.
void SolidRing(const PixelWriter& out, const EllipsePixels& shape, std::int64_t top, std::int64_t bottom, int penWidth)
{
    const bool wide = penWidth > 1;
    // Only a wide pen needs its disc; most ellipses are the light's small dots.
    std::optional<RoundPen> pen;
    if (wide)
        pen.emplace(out, penWidth);
    const std::int64_t reach = wide ? penWidth : 0;
    const std::int64_t yTo = std::min<std::int64_t>(bottom, out.height() + reach);
    const std::int64_t xTo = out.width() - 1 + reach;
    for (std::int64_t y = std::max<std::int64_t>(top, -reach); y < yTo; ++y)
        for (const Run& part : shape.ring(y)) {
            const std::int64_t from = std::max(part.first, -reach), to = std::min(part.last, xTo);
            for (std::int64_t x = from; x <= to; ++x) {
                if (wide)
                    pen->stamp(x, y);
                else
                    out.put(x, y);
            }
        }
}

// The ring of shape in the box [left, right) x [top, bottom), dashed by a
// thin pen of style. The pattern runs once round the ring, counter-clockwise
// on the screen from its rightmost pixel in the middle: up the right side,
// along the top to the left, down the left side and back along the bottom (in
// the order of the pixels' angles seen from the centre). The walk goes
// quadrant by quadrant; within one, rows follow each other and a row's
// pixels go towards the next quadrant. Quadrants are told apart by the
// doubled offsets from the centre, U = 2x + 1 - (left + right) and
// V = (top + bottom) - 2y - 1 (upwards), which stay whole numbers.
void DashedRing(const PixelWriter& out, const EllipsePixels& shape, int left, int top, int right, int bottom,
                PenStyle style)
{
    const DashPattern pattern(style);
    const std::int64_t w = out.width(), h = out.height();
    const std::int64_t sumX = std::int64_t(left) + right, sumY = std::int64_t(top) + bottom;
    const std::int64_t lastLeftColumn = FloorDiv(sumX - 1, 2);    // U <= 0 up to here
    const std::int64_t firstRightColumn = -FloorDiv(1 - sumX, 2);  // U >= 0 from here
    const std::int64_t lastUpperRow = FloorDiv(sumY - 1, 2);       // V >= 0 down to here
    const std::int64_t lastAboveRow = -FloorDiv(1 - sumY, 2) - 1;  // V > 0 down to here
    constexpr std::int64_t far = std::numeric_limits<std::int64_t>::max();
    std::int64_t index = 0;
    // The ring pixels of row y within columns lo..hi, leftwards or rightwards.
    auto walk = [&](std::int64_t y, std::int64_t lo, std::int64_t hi, bool leftwards) {
        std::array<Run, 2> parts = shape.ring(y);
        if (leftwards)
            std::swap(parts[0], parts[1]);
        for (Run part : parts) {
            part.first = std::max(part.first, lo);
            part.last = std::min(part.last, hi);
            if (part.empty())
                continue;
            if (y >= 0 && y < h) {
                const std::int64_t from = std::max<std::int64_t>(part.first, 0);
                const std::int64_t to = std::min<std::int64_t>(part.last, w - 1);
                for (std::int64_t x = from; x <= to; ++x)
                    if (pattern.on(index + (leftwards ? part.last - x : x - part.first)))
                        out.put(x, y);
            }
            index += part.length();
        }
    };
    for (std::int64_t y = lastUpperRow; y >= top; --y)  // right side, upwards
        walk(y, 2 * y + 1 == sumY ? firstRightColumn : lastLeftColumn + 1, far, true);
    for (std::int64_t y = top; y <= lastAboveRow; ++y)  // top left, downwards
        walk(y, -far, lastLeftColumn, true);
    for (std::int64_t y = lastAboveRow + 1; y < bottom; ++y)  // left side, downwards
        walk(y, -far, firstRightColumn - 1, false);
    for (std::int64_t y = std::int64_t(bottom) - 1; y > lastUpperRow; --y)  // bottom right, upwards
        walk(y, firstRightColumn, far, false);
}

} // namespace

Canvas::Canvas(int width, int height, bool monochrome)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (monochrome) {
        image_ = QImage(width, height, QImage::Format_Mono);
        image_.setColorTable({Black, White});
        image_.fill(1);
    } else {
        image_ = QImage(width, height, QImage::Format_RGB32);
        image_.fill(White);
        background_ = White;
        drawn_.resize(std::size_t(height));
    }
}

Canvas::Canvas(const QImage& image) : image_(Normalized(image)) {}

int Canvas::width() const { return image_.width(); }
int Canvas::height() const { return image_.height(); }
bool Canvas::isMonochrome() const { return image_.format() == QImage::Format_Mono; }

void Canvas::setSmooth(bool on)
{
    smooth_ = on;
    if (!on)
        painter_.reset();
}

QPainter& Canvas::painter()
{
    // Writing through bits() takes a picture of its own first, should another holder share it.
    const uchar* bits = image_.bits();
    if (!painter_ || paintedBits_ != bits) {
        painter_.reset();
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, true);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        paintedBits_ = image_.constBits();
    }
    return *painter_;
}

void Canvas::setImage(const QImage& image, const std::optional<Plain>& known)
{
    painter_.reset();
    image_ = Normalized(image);
    background_.reset();
    drawn_.clear();
    if (known && !isMonochrome() && known->drawn.size() == std::size_t(image_.height())) {
        background_ = known->background;
        drawn_ = known->drawn;
    } else if (!isMonochrome()) {
        drawn_.resize(std::size_t(image_.height()));
    }
}

std::optional<Canvas::Plain> Canvas::plain() const
{
    if (!background_)
        return std::nullopt;
    return Plain{*background_, drawn_};
}

void Canvas::touch(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    if (!background_)
        return;
    const std::int64_t l = std::clamp<std::int64_t>(left, 0, width()), r = std::clamp<std::int64_t>(right, 0, width());
    const std::int64_t t = std::clamp<std::int64_t>(top, 0, height()), b = std::clamp<std::int64_t>(bottom, 0, height());
    if (l >= r)
        return;
    for (std::int64_t y = t; y < b; ++y)
        drawn_[std::size_t(y)].add(int(l), int(r - 1));
}

void Canvas::touchSegment(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t reach)
{
    if (!background_)
        return;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const std::int64_t dy = y2 - y1, dx = x2 - x1;
    // A steep or short segment: its box. Otherwise, row by row, where the
    // segment is within reach of the row (rounding takes a pixel more).
    if (dy < 4 || std::llabs(dx) <= 2 * dy + 4 * reach) {
        touch(std::min(x1, x2) - reach, y1 - reach, std::max(x1, x2) + reach + 1, y2 + reach + 1);
        return;
    }
    const std::int64_t top = std::max<std::int64_t>(y1 - reach, 0), bottom = std::min<std::int64_t>(y2 + reach, height() - 1);
    const auto xAt = [&](std::int64_t y) {   // x of the segment at row y, clamped to its ends, rounded outwards below
        y = std::clamp(y, y1, y2);
        return x1 + std::int64_t((__int128(dx) * (y - y1)) / dy);
    };
    for (std::int64_t y = top; y <= bottom; ++y) {
        const std::int64_t a = xAt(y - reach - 1), b = xAt(y + reach + 1);
        const std::int64_t from = std::max<std::int64_t>(std::min(a, b) - reach - 1, 0);
        const std::int64_t to = std::min<std::int64_t>(std::max(a, b) + reach + 1, width() - 1);
        if (from <= to)
            drawn_[std::size_t(y)].add(int(from), int(to));
    }
}

QRgb Canvas::shown(PackedColor color) const
{
    const QRgb c = ToQRgb(color);
    if (isMonochrome())
        return NearerWhite(c) ? White : Black;
    return c;
}

void Canvas::setPixel(int x, int y, PackedColor color)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    touch(x, y, std::int64_t(x) + 1, std::int64_t(y) + 1);
    if (isMonochrome())
        SetMonoBit(image_.scanLine(y), x, NearerWhite(ToQRgb(color)));
    else
        image_.setPixel(x, y, ToQRgb(color));
}

PackedColor Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Pack(0, 0, 0);
    return FromQRgb(image_.pixel(x, y));
}

QFont Canvas::exactFont(const QString& face, bool bold, int pixelSize)
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont Canvas::qtFont(const CanvasFont& f, double pixelRatio)
{
    const double pixels = f.size * 96.0 / 72.0;
    return exactFont(f.name, f.bold, std::max(1, int(std::lround(pixelRatio == 1.0 ? pixels : pixels * pixelRatio))));
}

int Canvas::pixelSizeForCell(const QString& face, bool bold, int cellHeight)
{
    // Measuring a font takes a while and rotated labels are drawn every frame.
    // Canvases drawn in other threads (animation export) share the cache, so
    // it is locked; the measuring itself is not: two threads measuring the
    // same font find the same size.
    static std::mutex cacheLock;
    static QHash<QString, int> cache;
    const QString key = face + QChar(bold ? '1' : '0') + QString::number(cellHeight);
    {
        const std::lock_guard<std::mutex> locker(cacheLock);
        if (auto it = cache.constFind(key); it != cache.constEnd())
            return it.value();
    }

    QFont font = exactFont(face, bold, 1);
    const int target = std::max(1, cellHeight);
    int best = 1, bestDiff = -1;
    for (int px = 1; px <= 2 * target + 4; ++px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        const int h = fm.ascent() + fm.descent();
        const int diff = std::abs(h - target);
        if (bestDiff < 0 || diff < bestDiff) {
            best = px;
            bestDiff = diff;
        }
        if (h > target + 2)
            break;
    }
    const std::lock_guard<std::mutex> locker(cacheLock);
    cache.insert(key, best);
    return best;
}

QFont Canvas::smoothFont(bool bold, int pixelSize)
{
    QFont font(QString::fromLatin1(SmoothFace));
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

const QFont& Canvas::currentFont() const
{
    TextCache& c = textCache();
    if (!c.valid || c.key.name != font.name || c.key.size != font.size || c.key.bold != font.bold ||
        c.ratio != pixelRatio) {
        c.font = qtFont(font, pixelRatio);
        if (smoothNow())
            c.font = smoothFont(font.bold, c.font.pixelSize());
        c.key = font;
        c.ratio = pixelRatio;
        c.valid = true;
        c.widths.clear();
        c.statics.clear();
        c.stamps.clear();
        c.labels.clear();
    }
    return c.font;
}

int Canvas::advance(const QString& text) const
{
    const QFont& f = currentFont();
    QHash<QString, int>& widths = textCache().widths;
    if (const auto it = widths.constFind(text); it != widths.constEnd())
        return it.value();
    // The clock's text changes every frame: a long run must not grow the cache.
    if (widths.size() >= 256)
        widths.clear();
    const int width = QFontMetrics(f).horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

int Canvas::textWidth(const QString& text) const
{
    return advance(text);
}

int Canvas::textHeight(const QString&) const
{
    const QFontMetrics fm(currentFont());
    return fm.ascent() + fm.descent();
}

const Canvas::TextStamp& Canvas::stamp(const QString& text, const QStaticText& laidOut) const
{
    QHash<QString, TextStamp>& stamps = textCache().stamps;
    if (auto it = stamps.constFind(text); it != stamps.constEnd())
        return it.value();
    if (stamps.size() >= 256)
        stamps.clear();
    const QFont& f = currentFont();
    const QFontMetrics fm(f);
    TextStamp st;
    st.width = advance(text);
    st.height = fm.ascent() + fm.descent();
    // Drawn once in white on black with room all round for glyphs that reach
    // out of their cell; a pixel is ink where it turned white. Anything else
    // (a grey edge) would not be a plain stamp: such a text is drawn by Qt.
    const int margin = st.height + 2;
    QImage probe(st.width + 2 * margin, st.height + 2 * margin, QImage::Format_RGB32);
    probe.fill(Black);
    {
        QPainter p(&probe);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(QColor(White));
        p.drawStaticText(QPointF(margin, margin), laidOut);
    }
    st.plain = true;
    for (int py = 0; py < probe.height() && st.plain; ++py) {
        const QRgb* line = reinterpret_cast<const QRgb*>(probe.constScanLine(py));
        for (int px = 0; px < probe.width(); ++px) {
            if (line[px] == White)
                st.ink.emplace_back(px - margin, py - margin);
            else if (line[px] != Black) {
                st.plain = false;
                break;
            }
        }
    }
    return stamps.insert(text, std::move(st)).value();
}

void Canvas::textOut(int x, int y, const QString& text)
{
    if (image_.isNull() || FarAway(x, y))
        return;
    if (smoothNow()) {
        smoothTextOut(x, y, text);
        return;
    }
    const QFont& f = currentFont();
    // Laid out once and kept, as the widths are; it draws the same pixels as
    // drawText at the baseline y + ascent.
    QHash<QString, QStaticText>& statics = textCache().statics;
    auto it = statics.find(text);
    if (it == statics.end()) {
        if (statics.size() >= 256)
            statics.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), f);
        it = statics.insert(text, st);
    }
    // On a colour surface the same label comes back every frame: its box and
    // its glyphs' pixels, found once, are written straight into the picture,
    // which is what Qt's fill and unsmoothed glyphs write there too.
    if (!isMonochrome()) {
        const TextStamp& st = stamp(text, it.value());
        if (st.plain) {
            // Glyphs may reach a little beyond their cell.
            touch(std::int64_t(x) - st.height, std::int64_t(y) - st.height, std::int64_t(x) + st.width + st.height,
                  std::int64_t(y) + 2 * std::int64_t(st.height));
            const QRgb box = QColor(shown(brushColor)).rgb(), ink = QColor(shown(font.color)).rgb();
            const std::int64_t w = image_.width(), h = image_.height();
            const std::int64_t left = std::clamp<std::int64_t>(x, 0, w);
            const std::int64_t right = std::clamp<std::int64_t>(std::int64_t(x) + st.width, 0, w);
            const std::int64_t top = std::clamp<std::int64_t>(y, 0, h);
            const std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t(y) + st.height, 0, h);
            uchar* bits = image_.bits();
            const qsizetype bpl = image_.bytesPerLine();
            if (left < right)
                for (std::int64_t row = top; row < bottom; ++row)
                    std::fill(reinterpret_cast<QRgb*>(bits + row * bpl) + left,
                              reinterpret_cast<QRgb*>(bits + row * bpl) + right, box);
            for (const QPoint& d : st.ink) {
                const std::int64_t px = std::int64_t(x) + d.x(), py = std::int64_t(y) + d.y();
                if (px >= 0 && py >= 0 && px < w && py < h)
                    reinterpret_cast<QRgb*>(bits + py * bpl)[px] = ink;
            }
            return;
        }
    }
    const QFontMetrics fm(f);
    const std::int64_t cell = fm.ascent() + fm.descent();
    touch(std::int64_t(x) - cell, std::int64_t(y) - cell, std::int64_t(x) + advance(text) + cell,
          std::int64_t(y) + 2 * cell);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.fillRect(QRect(x, y, advance(text), fm.ascent() + fm.descent()), QColor(shown(brushColor)));
    p.setPen(QColor(shown(font.color)));
    p.drawStaticText(QPointF(x, y), it.value());
}

void Canvas::smoothTextOut(int x, int y, const QString& text)
{
    const QFont& f = currentFont();
    const QFontMetrics fm(f);
    const std::int64_t cell = fm.ascent() + fm.descent();
    touch(std::int64_t(x) - cell, std::int64_t(y) - cell, std::int64_t(x) + advance(text) + cell,
          std::int64_t(y) + 2 * cell);
    const QRgb ink = shown(font.color), halo = shown(brushColor);
    const QString key = text + QChar(0) + QString::number(ink, 16) + QChar(1) + QString::number(halo, 16);
    QHash<QString, LabelPicture>& labels = textCache().labels;
    auto it = labels.constFind(key);
    if (it == labels.constEnd()) {
        if (labels.size() >= 256)
            labels.clear();
        QPainterPath glyphs;
        glyphs.addText(0, 0, f, text);
        // A thin halo: a sixth of the letters' height, at least two pixels.
        const QPainterPath around = HaloOf(glyphs, std::max(2.0, f.pixelSize() / 6.0));
        it = labels.insert(key, PaintLabel(glyphs, around, QColor(ink), QColor(halo)));
    }
    DrawLabel(painter(), it.value(), QPoint(x, y + fm.ascent()));
}

void Canvas::textOutRotated(int x, int y, int angleDeg, const QString& text, const QString& face,
                            int cellHeight, bool bold, PackedColor color)
{
    // An empty text has an empty box: nothing to find a font for.
    if (image_.isNull() || FarAway(x, y) || text.isEmpty())
        return;
    const int pixelSize = pixelSizeForCell(face, bold, cellHeight);
    const QFont f = smoothNow() ? smoothFont(bold, pixelSize) : exactFont(face, bold, pixelSize);
    const QFontMetrics fm(f);
    // Turned about (x, y), the text stays within its length and two cells of it.
    const std::int64_t reach = std::int64_t(fm.horizontalAdvance(text)) + 2 * (fm.ascent() + fm.descent());
    touch(x - reach, y - reach, x + reach + 1, y + reach + 1);
    if (smoothNow()) {
        QPainterPath glyphs;
        glyphs.addText(0, 0, f, text);
        const QPainterPath halo = HaloOf(glyphs, std::max(2.0, pixelSize / 6.0));
        const SmoothLabel label{QPointF(x, y), QPointF(0, fm.ascent()), angleDeg, &glyphs, &halo};
        SmoothText(painter(), label, QColor(shown(color)), QColor(shown(brushColor)));
        return;
    }
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.translate(x, y);
    p.rotate(-double(angleDeg % 360));
    p.setFont(f);
    p.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.ascent() + fm.descent()), QColor(shown(brushColor)));
    p.setPen(QColor(shown(color)));
    p.drawText(0, fm.ascent(), text);
}

void Canvas::polyline(const std::vector<QPoint>& points)
{
    if (points.size() < 2 || penStyle == PenStyle::Clear || image_.isNull())
        return;
    if (background_) {
        // A smooth line's fringe reaches a pixel further.
        const std::int64_t pen = std::max(penWidth, 1) + (smoothNow() ? 3 : 2);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            touchSegment(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y(), pen);
    }
    if (smoothNow()) {
        smoothPolyline(points);
        return;
    }
    const PixelWriter out(image_, shown(penColor));
    const bool wide = penWidth > 1;
    // Only a wide pen needs its disc; thin lines are most of a frame's lines.
    std::optional<RoundPen> widePen;
    if (wide)
        widePen.emplace(out, penWidth);
    const int reach = wide ? penWidth : 0;  // how far outside a pixel of the path may paint
    const DashPattern pattern(wide ? PenStyle::Solid : penStyle);

    // Pattern position of the first pixel of each segment; it runs on across segments.
    std::int64_t start = 0;
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        const SegmentWalk walk = WalkOf(points[s], points[s + 1], width(), height(), reach);
        if (walk.length == 0)
            continue;
        DrawSegment(walk, out, widePen ? &*widePen : nullptr, pattern, start);
        start += walk.length;
        if (pattern.period())
            start %= pattern.period();
    }
}

void Canvas::smoothPolyline(const std::vector<QPoint>& points)
{
    SmoothPen pen{QColor(shown(penColor)), penWidth, {}};
    // Wide pens are solid, as the exact ones are.
    if (penWidth <= 1)
        for (int run : Pattern(penStyle))
            pen.dashes << qreal(run);
    SmoothPolyline(painter(), points, pen);
}

void Canvas::ellipse(int left, int top, int right, int bottom, bool filled)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom || image_.isNull())
        return;
    {
        // A wide pen's discs reach beyond the box, a smooth fringe a pixel further.
        const std::int64_t pen = std::max(penWidth, 1) + (smoothNow() ? 3 : 2);
        touch(std::int64_t(left) - pen, std::int64_t(top) - pen, std::int64_t(right) + pen, std::int64_t(bottom) + pen);
    }
    if (smoothNow()) {
        const std::optional<QColor> inside = filled ? std::optional<QColor>(QColor(shown(brushColor))) : std::nullopt;
        std::optional<SmoothPen> outline;
        if (penStyle != PenStyle::Clear)
            outline = SmoothPen{QColor(shown(penColor)), penWidth, {}};
        if (outline && penWidth <= 1)
            for (int run : Pattern(penStyle))
                outline->dashes << qreal(run);
        if (SmoothEllipse(painter(), QRectF(left, top, double(right) - left, double(bottom) - top), inside, outline))
            return;
    }
    const EllipsePixels shape(left, top, right, bottom);

    if (filled) {
        const PixelWriter inside(image_, shown(brushColor));
        const int h = height();
        for (std::int64_t y = std::max(top, 0); y < std::min(bottom, h); ++y) {
            const Run r = shape.row(y);
            inside.run(y, r.first, r.last);
        }
    }

    if (penStyle == PenStyle::Clear)
        return;
    const PixelWriter out(image_, shown(penColor));
    const bool wide = penWidth > 1;
    // Where a dash falls depends on every ring pixel before it; an ellipse too
    // tall to walk in a moment is outlined solid instead.
    constexpr std::int64_t MaxDashedRows = std::int64_t(1) << 18;
    if (!wide && penStyle != PenStyle::Solid && std::int64_t(bottom) - top <= MaxDashedRows)
        DashedRing(out, shape, left, top, right, bottom, penStyle);
    else
        SolidRing(out, shape, top, bottom, penWidth);
}

void Canvas::fillRect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int l = std::clamp(left, 0, width()), r = std::clamp(right, 0, width());
    const int t = std::clamp(top, 0, height()), b = std::clamp(bottom, 0, height());
    if (l >= r || t >= b)
        return;
    const PixelWriter out(image_, shown(brushColor));
    if (l == 0 && t == 0 && r == width() && b == height() && !isMonochrome()) {
        // The whole surface: where it is known to be this colour already,
        // nothing needs painting (a frame's clear, most of the picture).
        if (background_ == out.colour()) {
            for (int y = 0; y < height(); ++y)
                drawn_[std::size_t(y)].forEach([&](int from, int to) { out.run(y, from, to); });
        } else {
            for (int y = 0; y < height(); ++y)
                out.run(y, 0, width() - 1);
        }
        background_ = out.colour();
        drawn_.assign(std::size_t(height()), RowSpan{});
        return;
    }
    touch(l, t, r, b);
    for (int y = t; y < b; ++y)
        out.run(y, l, r - 1);
}

void Canvas::copyRect(const QRect& dst, const Canvas& source, const QRect& src)
{
    if (&source == this) {
        const Canvas copy(image_);
        copyRect(dst, copy, src);
        return;
    }
    // Clip the source rectangle to its surface, moving the destination with it,
    // then the destination to this surface, moving the source with it.
    QRect s = src & source.image().rect();
    QPoint d = dst.topLeft() + (s.topLeft() - src.topLeft());
    QRect target = QRect(d, s.size()) & image_.rect();
    if (target.isEmpty())
        return;
    touch(target.left(), target.top(), std::int64_t(target.right()) + 1, std::int64_t(target.bottom()) + 1);
    s = QRect(s.topLeft() + (target.topLeft() - d), target.size());

    const QImage& from = source.image();
    if (!isMonochrome() && !source.isMonochrome()) {
        for (int row = 0; row < target.height(); ++row)
            std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(target.top() + row)) + target.left(),
                        reinterpret_cast<const QRgb*>(from.constScanLine(s.top() + row)) + s.left(),
                        size_t(target.width()) * sizeof(QRgb));
        return;
    }
    // A monochrome canvas holds black (0) and white (1) only; a colour becomes the nearer of the two.
    const bool fromMono = source.isMonochrome(), toMono = isMonochrome();
    for (int row = 0; row < target.height(); ++row) {
        const uchar* in = from.constScanLine(s.top() + row);
        uchar* out = image_.scanLine(target.top() + row);
        for (int col = 0; col < target.width(); ++col) {
            const int sx = s.left() + col, dx = target.left() + col;
            const QRgb c = fromMono ? (MonoBit(in, sx) ? White : Black) : reinterpret_cast<const QRgb*>(in)[sx];
            if (toMono)
                SetMonoBit(out, dx, NearerWhite(c));
            else
                reinterpret_cast<QRgb*>(out)[dx] = c | 0xFF000000u;
        }
    }
}

void Canvas::drawImage(int x, int y, const QImage& picture)
{
    if (picture.isNull())
        return;
    const Canvas source(picture);
    copyRect(QRect(x, y, source.width(), source.height()), source, source.image().rect());
}

} // namespace lumorra
