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

// The part t0..t1 (of 0..1) of the segment a-b that lies in box; false when none does.
bool Clip(const QPointF& a, const QPointF& b, const QRectF& box, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {box.left() - a.x(), box.top() - a.y()};
    const double hi[2] = {box.right() - a.x(), box.bottom() - a.y()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0)
                return false;
            continue;
        }
        double e0 = lo[axis] / d[axis], e1 = hi[axis] / d[axis];
        if (e0 > e1)
            std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    return t0 < t1;
}

QPointF Centre(const QPoint& p)
{
    return QPointF(double(p.x()) + 0.5, double(p.y()) + 0.5);
}

// Segment by segment, each clipped to the picture and a margin, the dashes
// running on where the segment before left them.
void ClippedPolyline(QPainter& p, const std::vector<QPoint>& points, const SmoothPen& pen)
{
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
            p.drawLine(a + (b - a) * t0, a + (b - a) * t1);
        }
        along = period > 0 ? std::fmod(along + length, period) : 0;
    }
}

} // namespace

void SmoothPolyline(QImage& image, const std::vector<QPoint>& points, const SmoothPen& pen)
{
    if (points.size() < 2)
        return;
    QPainter p(&image);
    Prepare(p);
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

bool SmoothEllipse(QImage& image, const QRectF& box, const std::optional<QColor>& fill,
                   const std::optional<SmoothPen>& pen)
{
    if (!(std::abs(box.left()) < Near && std::abs(box.right()) < Near && std::abs(box.top()) < Near &&
          std::abs(box.bottom()) < Near))
        return false;
    QPainter p(&image);
    Prepare(p);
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

void SmoothText(QImage& image, const SmoothLabel& label, const QColor& ink, const QColor& halo)
{
    if (!label.glyphs)
        return;
    QPainter p(&image);
    Prepare(p);
    p.translate(label.anchor);
    if (label.angleDeg % 360 != 0)
        p.rotate(-double(label.angleDeg % 360));
    p.translate(label.origin);
    p.setPen(Qt::NoPen);
    if (label.halo)
        p.fillPath(*label.halo, halo);
    p.fillPath(*label.glyphs, ink);
}

QPainterPath HaloOf(const QPainterPath& glyphs, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(glyphs);
}

} // namespace lumorra
