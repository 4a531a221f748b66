#include "kernel/canvas.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
    }
}

Canvas::Canvas(const QImage& image) : image_(Normalized(image)) {}

int Canvas::width() const { return image_.width(); }
int Canvas::height() const { return image_.height(); }
bool Canvas::isMonochrome() const { return image_.format() == QImage::Format_Mono; }

void Canvas::setImage(const QImage& image) { image_ = Normalized(image); }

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

QFont Canvas::qtFont(const CanvasFont& f)
{
    return exactFont(f.name, f.bold, std::max(1, int(std::lround(f.size * 96.0 / 72.0))));
}

int Canvas::pixelSizeForCell(const QString& face, bool bold, int cellHeight)
{
    // Measuring a font takes a while and rotated labels are drawn every frame.
    static QHash<QString, int> cache;
    const QString key = face + QChar(bold ? '1' : '0') + QString::number(cellHeight);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();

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
    cache.insert(key, best);
    return best;
}

int Canvas::textWidth(const QString& text) const
{
    return QFontMetrics(qtFont(font)).horizontalAdvance(text);
}

int Canvas::textHeight(const QString&) const
{
    const QFontMetrics fm(qtFont(font));
    return fm.ascent() + fm.descent();
}

void Canvas::textOut(int x, int y, const QString& text)
{
    if (image_.isNull() || FarAway(x, y))
        return;
    const QFont f = qtFont(font);
    const QFontMetrics fm(f);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.ascent() + fm.descent()), QColor(shown(brushColor)));
    p.setPen(QColor(shown(font.color)));
    p.drawText(x, y + fm.ascent(), text);
}

void Canvas::textOutRotated(int x, int y, int angleDeg, const QString& text, const QString& face,
                            int cellHeight, bool bold, PackedColor color)
{
    if (image_.isNull() || FarAway(x, y))
        return;
    const QFont f = exactFont(face, bold, pixelSizeForCell(face, bold, cellHeight));
    const QFontMetrics fm(f);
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
    const int w = width(), h = height();
    const PixelWriter out(image_, shown(penColor));
    const bool wide = penWidth > 1;
    const RoundPen pen(out, wide ? penWidth : 1);
    const int reach = wide ? penWidth : 0;  // how far outside a pixel of the path may paint
    const DashPattern pattern(wide ? PenStyle::Solid : penStyle);
    auto paint = [&](std::int64_t x, std::int64_t y) {
        if (wide)
            pen.stamp(x, y);
        else
            out.put(x, y);
    };

    // Pattern position of the first pixel of each segment; it runs on across segments.
    std::int64_t start = 0;
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        const std::int64_t x1 = points[s].x(), y1 = points[s].y();
        const std::int64_t x2 = points[s + 1].x(), y2 = points[s + 1].y();
        const std::int64_t dx = x2 - x1, dy = y2 - y1;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t length = xMajor ? std::llabs(dx) : std::llabs(dy);
        if (length == 0)
            continue;
        // The minor coordinate as a function of the major one, rounded half up in
        // absolute terms, so a line covers the same pixels in both directions.
        const std::int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
        const std::int64_t a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;
        const std::int64_t aLo = std::min(a0, a1), aHi = std::max(a0, a1);
        const std::int64_t bAtLo = a0 < a1 ? b0 : b1, bAtHi = a0 < a1 ? b1 : b0;
        const std::int64_t step = a1 > a0 ? 1 : -1;
        // Only the part of the major axis that can reach the surface is walked.
        const std::int64_t limit = (xMajor ? w : h) + reach;
        std::int64_t from = a0, to = a1 - step;  // the last point is left out
        if (step > 0) {
            from = std::max(from, std::int64_t(-reach));
            to = std::min(to, limit);
        } else {
            from = std::min(from, limit);
            to = std::max(to, std::int64_t(-reach));
        }
        const std::int64_t minorLimit = (xMajor ? h : w) + reach;
        // b(a) = bAtLo + floor((2 (a - aLo) db + den) / (2 den)), kept as quotient
        // and remainder and advanced one step of a at a time: the numerator moves
        // by 2 db per step, never more than the divisor, so one correction does.
        const std::int64_t db = bAtHi - bAtLo;
        const std::int64_t den = aHi - aLo;
        const std::int64_t divisor = 2 * den;
        const std::int64_t delta = 2 * db * step;
        const __int128 num0 = 2 * __int128(from - aLo) * db + den;
        std::int64_t quot = FloorDiv(num0, divisor);
        std::int64_t rem = std::int64_t(num0 - __int128(quot) * divisor);
        for (std::int64_t a = from; step > 0 ? a <= to : a >= to; a += step) {
            const std::int64_t b = bAtLo + quot;
            rem += delta;
            if (rem >= divisor) {
                rem -= divisor;
                ++quot;
            } else if (rem < 0) {
                rem += divisor;
                --quot;
            }
            const std::int64_t index = start + (a - a0) * step;
            if (!pattern.on(index))
                continue;
            if (b < -reach || b > minorLimit)
                continue;
            if (xMajor)
                paint(a, b);
            else
                paint(b, a);
        }
        start += length;
        if (pattern.period())
            start %= pattern.period();
    }
}

void Canvas::ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom || image_.isNull())
        return;
    const double cx = (double(left) + double(right)) / 2, cy = (double(top) + double(bottom)) / 2;
    const double rx = (double(right) - double(left)) / 2, ry = (double(bottom) - double(top)) / 2;
    // Pixels whose centre lies inside the ellipse; span of row y, empty when first > last.
    auto span = [&](std::int64_t y, std::int64_t& first, std::int64_t& last) {
        first = 1;
        last = 0;
        if (y < top || y >= bottom)
            return;
        const double t = (y + 0.5 - cy) / ry;
        if (t * t > 1)
            return;
        const double half = rx * std::sqrt(1 - t * t);
        first = std::int64_t(std::ceil(cx - half - 0.5));
        last = std::int64_t(std::floor(cx + half - 0.5));
    };
    const bool outline = penStyle != PenStyle::Clear;
    const PackedColor fill = FromQRgb(shown(brushColor));
    const PackedColor edge = FromQRgb(shown(penColor));
    const std::int64_t yFrom = std::max<std::int64_t>(top, 0), yTo = std::min<std::int64_t>(bottom, height());
    for (std::int64_t y = yFrom; y < yTo; ++y) {
        std::int64_t f, l, fa, la, fb, lb;
        span(y, f, l);
        if (f > l)
            continue;
        span(y - 1, fa, la);
        span(y + 1, fb, lb);
        const std::int64_t xFrom = std::max<std::int64_t>(f, 0), xTo = std::min<std::int64_t>(l, width() - 1);
        for (std::int64_t x = xFrom; x <= xTo; ++x) {
            const bool border = x == f || x == l || x < fa || x > la || x < fb || x > lb;
            setPixel(int(x), int(y), outline && border ? edge : fill);
        }
    }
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
