#pragma once
// The drawing surface the kernel draws on: a QImage with the pen, brush and
// font state that the kernel's operations rely on, and pixel rules that are
// exact (no antialiasing) so that drawings can be checked pixel by pixel;
// in its smooth mode lines, ellipses and texts are antialiased instead.
// One canvas belongs to one thread at a time; different canvases may be drawn
// in different threads at once.

#include "kernel/color.h"
#include "kernel/smoothdrawing.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QFont>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumorra {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// The line styles the kernel draws with (SetLineStyle).
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };

// Where a text stands against its anchor point: across, the point at the
// text's left end, its middle or its right end; upright, the point under the
// text, at its middle or above it.
enum class AlignH { Left, Centre, Right };
enum class AlignV { Bottom, Centre, Top };

// Per row of a picture, the columns first to last, less one gap that nothing
// added covers (gapFirst > gapLast: none), so that two things far apart in a
// row (an object and the camera) do not bring in all that lies between them.
// first > last: nothing in that row.
struct RowSpan {
    int first = 1, last = 0;
    int gapFirst = 1, gapLast = 0;

    bool empty() const { return first > last; }
    // Adds the columns from to to.
    void add(int from, int to)
    {
        if (from > to)
            return;
        if (empty()) {
            first = from;
            last = to;
            return;
        }
        // The widest stretch that stays uncovered: what the old gap keeps, or
        // the space between what was there and the new stretch.
        int a = 1, b = 0;
        const auto take = [&](int f, int l) {
            if (f <= l && (a > b || l - f > b - a)) {
                a = f;
                b = l;
            }
        };
        if (gapFirst <= gapLast) {
            take(gapFirst, std::min(gapLast, from - 1));
            take(std::max(gapFirst, to + 1), gapLast);
        }
        take(to + 1, first - 1);
        take(last + 1, from - 1);
        gapFirst = a;
        gapLast = b;
        first = std::min(first, from);
        last = std::max(last, to);
    }
    // Calls f(from, to) for each stretch, left to right.
    template <class F>
    void forEach(F f) const
    {
        if (empty())
            return;
        if (gapFirst > gapLast) {
            f(first, last);
            return;
        }
        f(first, gapFirst - 1);
        f(gapLast + 1, last);
    }
    void add(const RowSpan& other)
    {
        other.forEach([this](int from, int to) { add(from, to); });
    }
};
using RowSpans = std::vector<RowSpan>;

struct CanvasFont {
    QString name = QStringLiteral("Courier New");
    int size = 10;            // points; the surface has 96 dpi
    bool bold = false;
    PackedColor color = Pack(0, 0, 0);
};

class Canvas {
public:
    // A white surface of w x h pixels; a monochrome one holds only pure black
    // and pure white (every colour drawn on it becomes the nearer of the two).
    Canvas(int width, int height, bool monochrome = false);
    // Adopts a picture (for example one taken from the clipboard).
    explicit Canvas(const QImage& image);

    int width() const;
    int height() const;
    bool isMonochrome() const;
    const QImage& image() const { return image_; }

    // What is known of a colour picture beyond what was drawn: every pixel
    // outside `drawn` has the colour `background`. A fill of the whole surface
    // starts it afresh and every drawing since grows `drawn` (by the box of
    // what it drew, row by row), so that the next such fill only paints
    // `drawn` again, and whoever compares two frames need only look there.
    struct Plain {
        QRgb background = 0;
        RowSpans drawn;   // one span per row of the picture
    };
    // Empty for a monochrome picture, and for one adopted without it until it
    // is filled whole.
    std::optional<Plain> plain() const;

    // Replaces the picture; pen, brush and font stay. known: what plain() said
    // of this very picture when it was last drawn on, if anything.
    void setImage(const QImage& image, const std::optional<Plain>& known = std::nullopt);

    // Drawing state, read by every operation below.
    PackedColor penColor = Pack(0, 0, 0);
    PenStyle penStyle = PenStyle::Solid;
    int penWidth = 1;                        // 0 draws like 1
    PackedColor brushColor = Pack(255, 255, 255);
    CanvasFont font;
    // Pixels of this surface per pixel of the window it is shown in: a screen
    // set to 200 % shows a surface of twice the window's size, drawn in the
    // screen's own pixels. A font's points count that many times over.
    double pixelRatio = 1.0;
    // Smooth: lines, ellipses and texts are drawn through QPainter with
    // antialiasing, texts in SmoothFace with no box but a thin halo in the
    // brush colour; pixels, fills and copies stay exact. `drawn` grows by a
    // pixel more, for the soft fringe. A monochrome surface ignores it.
    // One painter serves the whole smooth stretch (a frame has hundreds of
    // lines); switching it off ends the painter, so whoever takes the picture
    // afterwards takes it whole.
    void setSmooth(bool on);
    bool smooth() const { return smooth_; }
    static constexpr const char* SmoothFace = "DejaVu Sans";

    // Single pixels; outside the surface a write does nothing and a read gives black.
    void setPixel(int x, int y, PackedColor color);
    PackedColor pixel(int x, int y) const;

    // Size of a text's cell in the current font, in pixels.
    int textWidth(const QString& text) const;
    int textHeight(const QString& text) const;

    // Text with the top-left corner of its cell at (x, y), in the font colour on
    // an opaque box in the brush colour.
    void textOut(int x, int y, const QString& text);
    // Text turned by angleDeg degrees counter-clockwise about (x, y), the top-left
    // corner of its cell; the font is `face` with a cell `cellHeight` pixels high.
    // Opaque box in the brush colour. The canvas's own font is not changed.
    void textOutRotated(int x, int y, int angleDeg, const QString& text, const QString& face,
                        int cellHeight, bool bold, PackedColor color);

    // A polyline with the pen; its last point is not painted. Thin pens follow
    // the style's dash pattern; wider pens are solid, with round ends.
    void polyline(const std::vector<QPoint>& points);
    // An ellipse in the box [left, right) x [top, bottom): its pixels are those
    // whose centre lies inside it, filled with the brush; its outline is those
    // of them with a neighbour outside, drawn with the pen as a line would be:
    // thin pens stay inside the box and follow the style's dash pattern once
    // round, counter-clockwise from the rightmost pixel; wider pens are solid
    // discs centred on the outline, reaching beyond the box. Unfilled: the
    // outline alone, what lies inside stays as it was.
    void ellipse(int left, int top, int right, int bottom, bool filled = true);
    // Fills [left, right) x [top, bottom) with the brush: the left and top edges
    // are covered, the right and bottom ones are not.
    void fillRect(int left, int top, int right, int bottom);
    // Copies a rectangle of another surface to dst (same size), clipped to both.
    void copyRect(const QRect& dst, const Canvas& source, const QRect& src);
    // Draws a picture unscaled with its top-left corner at (x, y); what does not fit is dropped.
    void drawImage(int x, int y, const QImage& picture);

    // Every font the canvas draws or measures with: no antialiasing and full
    // hinting, so that a text covers the same pixels on every run.
    static QFont exactFont(const QString& face, bool bold, int pixelSize);
    // The font that draws CanvasFont f: pixel size round(points * 96 / 72 * pixelRatio).
    static QFont qtFont(const CanvasFont& f, double pixelRatio = 1.0);
    // The pixel size of face/bold whose cell (ascent + descent) comes nearest
    // to cellHeight.
    static int pixelSizeForCell(const QString& face, bool bold, int cellHeight);
    // The font of the smooth mode: SmoothFace, antialiased.
    static QFont smoothFont(bool bold, int pixelSize);
    // The font texts are drawn and measured in now (the smooth one in the smooth mode).
    const QFont& drawingFont() const { return currentFont(); }

private:
    bool smoothNow() const { return smooth_ && !isMonochrome(); }
    // The painter of the smooth stretch on this very picture, begun anew
    // where the picture was replaced or is shared (a holder of a copy keeps
    // its pixels), its transform reset.
    QPainter& painter();
    // textOut and polyline in the smooth mode.
    void smoothTextOut(int x, int y, const QString& text);
    void smoothPolyline(const std::vector<QPoint>& points);
    // What a colour becomes on this surface (black or white when monochrome).
    QRgb shown(PackedColor color) const;
    // qtFont(font), kept while font's face, size and boldness stay: a frame
    // writes a dozen labels, and building and resolving a QFont for each one
    // cost a tenth of the frame.
    const QFont& currentFont() const;
    // The width of text in currentFont(), remembered: the axes' labels come
    // back every frame, and shaping a text costs as much again as drawing it.
    // Their laid-out glyphs are kept likewise (TextCache::statics), for drawing.
    int advance(const QString& text) const;

    // A text's box and the pixels its glyphs cover, relative to the box's
    // corner, in currentFont(); plain when every glyph pixel is all ink.
    struct TextStamp {
        int width = 0, height = 0;
        bool plain = false;
        std::vector<QPoint> ink;
    };
    const TextStamp& stamp(const QString& text, const QStaticText& laidOut) const;

    // Grows plain's drawn area by [left, right) x [top, bottom), clipped to the picture.
    void touch(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // The same for a line from (x1, y1) to (x2, y2) and reach pixels about it.
    void touchSegment(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t reach);

    QImage image_;
    bool smooth_ = false;
    std::unique_ptr<QPainter> painter_;   // after image_: ended before it goes
    const uchar* paintedBits_ = nullptr;
    std::optional<QRgb> background_;   // see Plain; empty: not known
    RowSpans drawn_;
    // What is kept of the current font and the texts drawn in it, for one
    // mode (exact or smooth): the frames of a smooth style and the pages
    // between them each keep theirs.
    struct TextCache {
        QFont font;
        CanvasFont key;
        double ratio = 1.0;
        bool valid = false;
        QHash<QString, int> widths;
        QHash<QString, QStaticText> statics;   // the same, laid out for drawing
        QHash<QString, TextStamp> stamps;      // the same, as pixels to write
        QHash<QString, LabelPicture> labels;    // the same with their halo and colours, as pictures (smooth)
    };
    mutable std::array<TextCache, 2> texts_;
    TextCache& textCache() const { return texts_[smoothNow() ? 1 : 0]; }
};

} // namespace lumorra
