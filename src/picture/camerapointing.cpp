// The camera picture linked to the plan view and the diagram.

#include "picture/camerapointing.h"

#include "kernel/color.h"
#include "kernel/error.h"
#include "model/cameraobject.h"
#include "picture/cameracast.h"
#include "picture/look.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace lumorra {

namespace {

constexpr int MarkColour = ColorWhite;
constexpr int OutlineReach = 6;   // pixels from the outline that still point at it

CameraObject RunObject(const PreparedRun& run)
{
    const ParameterSet& p = run.Parameters();
    return CameraObjectOf(p, run.Scene(), p.Relativistic);
}

// Whether the plan view shows the outline through point k of a row at t:
// forward on the finished picture, backward once the ray has reached it.
bool OnShownOutline(const ParameterSet& p, const RayPoint& ray, double t)
{
    return p.Forward ? !p.Simultaneous && t >= 0 : EmissionShown(ray, t, false);
}

struct OutlineSpot {
    int row = 1;
    double z = 0;           // across, where the outline is pointed at
    double distance = 0;    // pixels
};

// The spot of the segment a-b (the screen points of two outline points at
// z a and z b) nearest to at.
OutlineSpot SpotOn(QPointF a, QPointF b, double za, double zb, QPointF at)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double u = length2 > 0 ? std::clamp(QPointF::dotProduct(at - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * u;
    return {1, za + u * (zb - za), std::hypot(at.x() - nearest.x(), at.y() - nearest.y())};
}

std::optional<OutlineSpot> NearestOutlineSpot(const PreparedRun& run, const WorldMap& plan, double t, QPoint at,
                                              double reach)
{
    const ParameterSet& p = run.Parameters();
    const auto screen = [&plan](const RayPoint& q) {
        return QPointF(plan.WorldToScreenX(q.Position.X), plan.WorldToScreenY(q.Position.Z));
    };
    std::optional<OutlineSpot> best;
    for (int row = 1; row <= p.RowCount; ++row) {
        const auto& points = run.Points()[row];
        int previous = 0;   // the last shown point before k; 0: none
        for (int k = 1; k <= p.RayCount; ++k) {
            if (!OnShownOutline(p, points[k], t)) {
                previous = 0;
                continue;
            }
            const RayPoint& a = points[previous ? previous : k];
            OutlineSpot spot = SpotOn(screen(a), screen(points[k]), a.Position.Z, points[k].Position.Z, at);
            spot.row = row;
            if (spot.distance <= reach && (!best || spot.distance < best->distance))
                best = spot;
            previous = k;
        }
    }
    return best;
}

std::optional<QPoint> PictureSpot(const CameraLayout& layout, Vec3 point)
{
    const std::optional<QPointF> p = layout.Plane(0).SurfacePoint(point);
    if (!p)
        return std::nullopt;
    const QPoint pixel(int(std::floor(p->x())), int(std::floor(p->y())));
    return layout.pictures[0].contains(pixel) ? std::optional(pixel) : std::nullopt;
}

// The part of line inside r; empty when none (Liang and Barsky's cut).
std::optional<QLineF> Clipped(const QLineF& line, const QRectF& r)
{
    double first = 0, last = 1;
    const double p[] = {-line.dx(), line.dx(), -line.dy(), line.dy()};
    const double q[] = {line.x1() - r.left(), r.right() - line.x1(), line.y1() - r.top(), r.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            first = std::max(first, u);
        else
            last = std::min(last, u);
    }
    if (first > last)
        return std::nullopt;
    return QLineF(line.pointAt(first), line.pointAt(last));
}

void DrawClipped(Kernel& K, const QLineF& line, const QRectF& r, int colour = MarkColour)
{
    if (const std::optional<QLineF> inside = Clipped(line, r))
        K.DrawLine(int(std::lround(inside->x1())), int(std::lround(inside->y1())), int(std::lround(inside->x2())),
                   int(std::lround(inside->y2())), colour);
}

// Four arms round at, from gap to half pixels away, inside r: the point itself stays to be seen.
void DrawCross(Kernel& K, QPointF at, double half, double gap, const QRectF& r, int colour = MarkColour)
{
    for (const QPointF arm : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        DrawClipped(K, QLineF(at + arm * gap, at + arm * half), r, colour);
}

QRectF ViewportOf(const WorldMap& m)
{
    return QRectF(QPointF(m.ViewLeft(), m.ViewTop()), QPointF(m.ViewRight(), m.ViewBottom()));
}

QPointF ScreenOf(const WorldMap& m, double x, double y)
{
    return QPointF(m.WorldToScreenX(x), m.WorldToScreenY(y));
}

} // namespace

std::optional<CameraPointing> PointInCameraPicture(Kernel& K, const ShownCamera& shown, QPoint at)
{
    const std::optional<CameraLayout> layout = CameraLayoutAsDrawn(K, shown.area, shown.run, shown.options);
    if (!layout || !layout->pictures[0].contains(at))
        return std::nullopt;
    const Vec3 d = layout->Plane(0).PixelDirection(at.x(), at.y());
    const std::optional<CameraPoint> point = PointSeenFrom(RunObject(shown.run), d, shown.t);
    if (!point)
        return std::nullopt;
    return CameraPointing{*point, at};
}

std::optional<CameraPointing> PointOnOutline(Kernel& K, const ShownCamera& shown, const WorldMap& plan, QPoint at)
{
    const std::optional<OutlineSpot> spot =
        NearestOutlineSpot(shown.run, plan, shown.t, at, ScaledPixels(OutlineReach, K.LineScale()));
    if (!spot)
        return std::nullopt;
    const CameraObject o = RunObject(shown.run);
    CameraPointing pointing;
    try {
        pointing.point = PointAtRest(o, RestOfPlanPoint(o, spot->row, spot->z), 0);
    } catch (const Error&) {
        return std::nullopt;   // a point whose light leaves at the camera itself has no place in the picture
    }
    // The outline is the photograph's, but the picture shows the frame's
    // moment: the point is marked where the frame's light shows it.
    const std::optional<CameraLayout> layout = CameraLayoutAsDrawn(K, shown.area, shown.run, shown.options);
    if (!layout)
        return pointing;
    try {
        pointing.pixel = PictureSpot(*layout, PointAtRest(o, pointing.point.rest, shown.t).emission.point);
    } catch (const Error&) {
    }
    return pointing;
}

QString CameraPointText(const CameraPoint& point, Language language)
{
    const auto num = [](double v, int digits) { return QString::number(v, 'f', digits); };
    return Say(language, " in Ruhe x', y', z' = %1, %2, %3; ausgesandt bei t = %4; D = %5; \u03B8 = %6\u00B0 ",
               " at rest x', y', z' = %1, %2, %3; emitted at t = %4; D = %5; \u03B8 = %6\u00B0 ")
        .arg(num(point.rest.x, 1), num(point.rest.y, 1), num(point.rest.z, 1), num(point.emission.time, 1),
             num(point.doppler, 2), num(point.angle, 1));
}

void DrawCameraPointing(Kernel& K, const CameraPointing& pointing, const WorldMap& plan, const QRect& planArea,
                        const std::optional<SplitLayout>& split)
{
    const double scale = K.LineScale();
    K.SetLineStyle(LineStyle::Solid);
    const Emission& e = pointing.point.emission;
    if (pointing.pixel) {
        // Dark round the white: seen on the palest face too.
        const QPointF at = QPointF(*pointing.pixel) + QPointF(0.5, 0.5);
        const double half = 9 * scale;
        const QRectF around(at - QPointF(half + 1, half + 1), at + QPointF(half + 1, half + 1));
        K.SetLineWidth(ScaledPixels(4, scale));
        DrawCross(K, at, half, 3 * scale, around, ColorBlack);
        K.SetLineWidth(ScaledPixels(2, scale));
        DrawCross(K, at, half, 3 * scale, around);
    }
    K.SetLineWidth(ScaledPixels(2, scale));
    // The plan view is the cut at mid-height: the light's way seen from above.
    const QRectF planRect = ViewportOf(plan).intersected(QRectF(planArea));
    const QPointF emitted = ScreenOf(plan, e.point.x, e.point.z);
    DrawClipped(K, QLineF(emitted, ScreenOf(plan, 0, 0)), planRect);
    DrawCross(K, emitted, 6 * scale, 0, planRect);
    if (split)
        DrawCross(K, ScreenOf(split->diagram, e.point.x, e.time), 6 * scale, 2 * scale, QRectF(split->panel));
    K.SetLineWidth(1);
}

} // namespace lumorra
