#pragma once
// Drawing through QPainter with antialiasing, for a canvas in its smooth mode:
// lines, ellipses and texts whose edges blend into what lies beneath. A pixel
// (x, y) is the square from (x, y) to (x + 1, y + 1), so a thin line through
// pixel centres covers the pixels the exact rules would, plus a soft fringe.
// QPainter works in floats and lays dashes along the whole length: what lies
// far beyond the picture is clipped away first.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>

#include <optional>
#include <vector>

namespace lumorra {

struct SmoothPen {
    QColor colour;
    int width = 1;
    QList<qreal> dashes;   // on and off runs in pixels; empty: solid
};

// Each of these draws with p, a painter on the picture with antialiasing on
// and no transform, which it leaves so.
void SmoothPolyline(QPainter& p, const std::vector<QPoint>& points, const SmoothPen& pen);

// The ellipse in box, filled with fill (none: what lies inside stays) and
// outlined with pen (none: no outline); a thin pen stays inside the box.
// False, drawing nothing, when the box reaches too far for QPainter.
bool SmoothEllipse(QPainter& p, const QRectF& box, const std::optional<QColor>& fill,
                   const std::optional<SmoothPen>& pen);

// A text whose glyphs are glyphs (their baseline at y 0), drawn with its
// baseline's start at origin, turned by angleDeg counter-clockwise about
// anchor: first the halo (an outline of the glyphs, none when empty) in the
// halo colour, then the glyphs in ink.
struct SmoothLabel {
    QPointF anchor;
    QPointF origin;          // relative to the anchor
    int angleDeg = 0;
    const QPainterPath* glyphs = nullptr;
    const QPainterPath* halo = nullptr;
};
void SmoothText(QPainter& p, const SmoothLabel& label, const QColor& ink, const QColor& halo);

// The halo of glyphs: an outline width pixels wide about them.
QPainterPath HaloOf(const QPainterPath& glyphs, qreal width);

// An upright label drawn once, halo and glyphs, on a transparent picture: a
// frame's labels come back every frame, and filling glyph outlines anew each
// time would cost more than the rest of the frame. offset: where the
// picture's corner stands from the start of the label's baseline.
struct LabelPicture {
    QImage image;
    QPoint offset;
};
LabelPicture PaintLabel(const QPainterPath& glyphs, const QPainterPath& halo, const QColor& ink, const QColor& haloColour);
// The label with its baseline's start at baseline.
void DrawLabel(QPainter& p, const LabelPicture& label, QPoint baseline);

} // namespace lumorra
