/*
 * Paints lines, ellipses and text through QPainter at sub-pixel precision. Text takes one of two
 * ways: SmoothText fills the glyph paths directly, turned if asked, while PaintLabel renders them
 * once into an image that DrawLabel can place again and again. In both the halo, which HaloOf can
 * make, goes under the glyphs. Apart from PaintLabel, which prepares a painter of its own, the
 * functions use the render hints the caller has set, and they may leave its pen and brush changed.
 */
#include "kernel/smoothdrawing.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lumorra {

namespace {

// Beyond this QPainter's floats lose whole pixels; a polyline that stays
// within it is drawn in one piece, one that leaves it segment by segment.
constexpr double Near = 1 << 15;

bool IsNear(const QPoint& p)
{
    return std::abs(p.x()) < Near && std::abs(p.y()) < Near;
}

QPen PenOf(const SmoothPen& pen)
{
    QPen p(pen.colour);
    // At least 1, because Qt takes width 0 as a cosmetic pen that ignores scaling.
    p.setWidthF(std::max(pen.width, 1));
    // Wide pens end round, as the exact ones do; a thin line ends where it ends.
    p.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
    if (!pen.dashes.isEmpty())
        p.setDashPattern(pen.dashes);
    return p;
}

void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

void PaintLabelPicture(QImage& image, const QRect& box, const QPainterPath& glyphs, const QPainterPath& halo,
                       const QColor& ink, const QColor& haloColour)
{
    QPainter p(&image);
    Prepare(p);
    // Moves the box's corner to the image's (0, 0), as glyph paths may reach into negative
    // coordinates.
    p.translate(-box.topLeft());
    p.setPen(Qt::NoPen);
    p.fillPath(halo, haloColour);
    p.fillPath(glyphs, ink);
}

// The part t0..t1 (of 0..1) of the segment a-b that lies in box; false when none does.
bool Clip(const QPointF& a, const QPointF& b, const QRectF& box, double& t0, double& t1)
{
    // Starts with the whole segment, and each axis can only narrow it. For x from -10 to 30 and a
    // box from 0 to 20, lo is 10, hi 30 and d 40, which leaves 0.25 to 0.75.
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {box.left() - a.x(), box.top() - a.y()};
    const double hi[2] = {box.right() - a.x(), box.bottom() - a.y()};
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this pair of edges: there is no crossing to divide for, so the segment is
        // either between them all along or out.
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0)
                return false;
            continue;
        }
        double e0 = lo[axis] / d[axis], e1 = hi[axis] / d[axis];
        // A segment running towards smaller coordinates meets the far edge first.
        if (e0 > e1)
            std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    // Strict, so a segment that merely touches the box at one point is not drawn.
    return t0 < t1;
}

QPointF Centre(const QPoint& p)
{
    // Whole coordinates are pixel corners for an antialiased painter; half a pixel further a line
    // of width 1 covers one row instead of greying two.
    return QPointF(double(p.x()) + 0.5, double(p.y()) + 0.5);
}

// Segment by segment, each clipped to the picture and a margin, the dashes
// running on where the segment before left them.
void ClippedPolyline(QPainter& p, const std::vector<QPoint>& points, const SmoothPen& pen)
{
    // Wide enough that the round cap at a cut end, half a pen width long, stays outside the
    // picture.
    const double margin = pen.width + 2.0;
    const QRectF box(-margin, -margin, p.device()->width() + 2 * margin, p.device()->height() + 2 * margin);
    double period = 0;
    for (qreal run : pen.dashes)
        period += run;
    QPen qpen = PenOf(pen);
    double along = 0;   // pixels of the polyline before this segment
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = Centre(points[i]), b = Centre(points[i + 1]);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double t0 = 0, t1 = 0;
        if (Clip(a, b, box, t0, t1)) {
            if (period > 0)
                qpen.setDashOffset(std::fmod(along + t0 * length, period) / std::max(pen.width, 1));
            p.setPen(qpen);
            // The ends are computed in doubles and lie within the box, so the painter gets small
            // coordinates however far away the points are.
            p.drawLine(a + (b - a) * t0, a + (b - a) * t1);
        }
        along = period > 0 ? std::fmod(along + length, period) : 0;
    }
}

} // namespace

void SmoothPolyline(QPainter& p, const std::vector<QPoint>& points, const SmoothPen& pen)
{
    if (points.size() < 2)
        return;
    p.setBrush(Qt::NoBrush);
    // A single distant point sends the whole polyline the clipped way.
    if (!std::all_of(points.begin(), points.end(), IsNear)) {
        ClippedPolyline(p, points, pen);
        return;
    }
    QPolygonF line;
    line.reserve(qsizetype(points.size()));
    for (const QPoint& point : points)
        line << Centre(point);
    p.setPen(PenOf(pen));
    p.drawPolyline(line);
}

bool SmoothEllipse(QPainter& p, const QRectF& box, const std::optional<QColor>& fill,
                   const std::optional<SmoothPen>& pen)
{
    // False means that nothing was drawn and the painter is untouched, so the caller has to draw
    // the ellipse another way. Written as a negation, the test also turns away a box with NaN in
    // it.
    if (!(std::abs(box.left()) < Near && std::abs(box.right()) < Near && std::abs(box.top()) < Near &&
          std::abs(box.bottom()) < Near))
        return false;
    p.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    if (!pen) {
        p.setPen(Qt::NoPen);
        p.drawEllipse(box);
        return true;
    }
    p.setPen(PenOf(*pen));
    // A thin pen's stroke lies half a pixel inside the box, so that it stays within.
    const double inset = pen->width > 1 ? 0.5 : 0.5 * std::max(pen->width, 1);
    p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    return true;
}

void SmoothText(QPainter& p, const SmoothLabel& label, const QColor& ink, const QColor& halo)
{
    if (!label.glyphs)
        return;
    // The painter applies the last step first: the glyphs are shifted by origin, turned about the
    // anchor, then moved there. The minus makes positive angles counterclockwise: anchor (100,
    // 50), origin (10, 0) and 90 degrees put the glyphs' zero point at (100, 40).
    p.translate(label.anchor);
    if (label.angleDeg % 360 != 0)
        p.rotate(-double(label.angleDeg % 360));
    p.translate(label.origin);
    p.setPen(Qt::NoPen);
    if (label.halo)
        p.fillPath(*label.halo, halo);
    p.fillPath(*label.glyphs, ink);
    // Back to the identity, not to an earlier transform: the painter should come in without one of
    // its own.
    p.resetTransform();
}

QPainterPath HaloOf(const QPainterPath& glyphs, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    // The stroke is centred on the glyph edge, so the halo reaches half of width outwards: 3 gives
    // 1.5 pixels.
    return stroker.createStroke(glyphs);
}

LabelPicture PaintLabel(const QPainterPath& glyphs, const QPainterPath& halo, const QColor& ink, const QColor& haloColour)
{
    // Rounded outwards to whole pixels, with one more on each side for the soft edges.
    const QRect box = halo.boundingRect().united(glyphs.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    LabelPicture label{QImage(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    label.image.fill(Qt::transparent);
    PaintLabelPicture(label.image, box, glyphs, halo, ink, haloColour);
    return label;
}

void DrawLabel(QPainter& p, const LabelPicture& label, QPoint baseline)
{
    // The offset is the image corner as seen from the baseline point: baseline (200, 100) and
    // offset (-3, -12) put the corner at (197, 88).
    p.drawImage(baseline + label.offset, label.image);
}

} // namespace lumorra
