// The space-time diagram below the plan view.

#include "picture/spacetime.h"

#include "kernel/format.h"
#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "picture/drawpieces.h"
#include "picture/look.h"
#include "picture/spacetimestyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumorra {

namespace {

// A map of the viewport [left, right] x [top, bottom] onto the world window.
WorldMap MapOf(int left, int right, int top, int bottom, double xl, double xr, double yb, double yt)
{
    WorldMap map;
    map.SetViewport(left, right, top, bottom);
    map.SetWorldWindow(xl, xr, yb, yt);
    return map;
}

} // namespace

TimeSpan SpaceTimeSpan(const ParameterSet& p, const SceneGeometry& scene, const RunTimeline& timeline,
                       const PointTableType* other)
{
    double lo = std::min({timeline.StartTime(), timeline.EndTime(), 0.0});
    double hi = std::max({timeline.StartTime(), timeline.EndTime(), 0.0});
    for (const PointTableType* table : {&scene.PointTable, other}) {
        if (table == nullptr)
            continue;
        for (int r = 1; r <= p.RowCount; ++r)
            for (int k = 1; k <= p.RayCount; ++k) {
                const RayPoint& ray = (*table)[r][k];
                lo = std::min(lo, ray.EmitTime);
                hi = std::max(hi, ray.EmitTime + ray.Position.Length);
            }
    }
    // A little room, so that no dot sits on the edge.
    const double pad = (hi - lo) / 40;
    return {lo - pad, hi + pad};
}

SplitLayout LayOutSplit(QSize area, const WorldWindow& window, TimeSpan span, int margin)
{
    const int split = area.height() / 2;
    return LayOutSplit(QRect(0, 0, area.width(), split - DiagramGap + margin),
                       QRect(0, split, area.width(), area.height() - split), window, span, margin, DiagramGap);
}

SplitLayout LayOutSplit(const QRect& plan, const QRect& panel, const WorldWindow& window, TimeSpan span,
                        int margin, int titleRoom)
{
    SplitLayout layout;
    layout.panel = panel;
    layout.xStep = window.XStep;
    const int left = plan.left() + margin, right = std::max(left + 1, plan.left() + plan.width() - margin);
    const int planTop = plan.top() + margin, planBottom = std::max(planTop + 1, plan.top() + plan.height() - margin);
    const int plotTop = panel.top() + titleRoom;
    const int plotBottom = std::max(plotTop + 1, panel.top() + panel.height() - margin);
    const double pixelsX = right - left, pixelsT = plotBottom - plotTop;

    // One scale for x and time: the largest at which both fit; x widens about
    // its middle when the time span is the narrower fit.
    const double byX = pixelsX / (window.Right - window.Left), byT = pixelsT / (span.last - span.first);
    double xl = window.Left, xr = window.Right, zb = window.Bottom, zt = window.Top;
    if (window.OneScale) {
        // z on that scale too: the plan view is the window at one scale on
        // its part of the area, narrowed further where the time needs it.
        const double pixelsZ = planBottom - planTop;
        const double byZ = pixelsZ / (window.Top - window.Bottom);
        const double scale = std::min({byX, byZ, byT});
        if (std::isfinite(scale) && scale > 0) {
            const double middleX = (window.Left + window.Right) / 2, halfX = pixelsX / scale / 2;
            const double middleZ = (window.Bottom + window.Top) / 2, halfZ = pixelsZ / scale / 2;
            if (scale < byX) {
                xl = middleX - halfX;
                xr = middleX + halfX;
            }
            if (scale < byZ) {
                zb = middleZ - halfZ;
                zt = middleZ + halfZ;
            }
        }
        layout.xStep = AxisStep(xr - xl);
    } else if (byT < byX) {
        const double middle = (window.Left + window.Right) / 2, half = pixelsX / byT / 2;
        xl = middle - half;
        xr = middle + half;
    }
    layout.plan = MapOf(left, right, planTop, planBottom, xl, xr, zb, zt);
    const double scale = layout.plan.ScaleX();
    // The time span in whole pixel rows, centred in the plot; its top time is
    // chosen so that a time unit is as many pixels as a unit of x.
    const int rows = std::clamp(int(std::floor((span.last - span.first) * scale)), 1, int(pixelsT));
    const int top = plotTop + (int(pixelsT) - rows) / 2;
    layout.diagram = MapOf(left, right, top, top + rows, xl, xr, span.first, span.first + rows / scale);
    return layout;
}

LightPath LightPathAt(const RayPoint& ray, double t, bool forward)
{
    const double arrival = ray.EmitTime + ray.Position.Length;
    const auto xAt = [&](double time) { return ray.Position.X + (time - ray.EmitTime) * ray.Direction.X; };
    LightPath path;
    if (forward) {
        // From the emission to where the light is now, at most the camera.
        if (!(t > ray.EmitTime))
            return path;
        const double head = std::min(t, arrival);
        path = {true, ray.Position.X, ray.EmitTime, xAt(head), head};
    } else {
        // Traced back from the camera's photograph to the time t, at most to the emission.
        const double head = std::max(t, ray.EmitTime);
        path = {true, 0.0, arrival, head == ray.EmitTime ? ray.Position.X : xAt(head), head};
    }
    return path;
}

bool EmissionShown(const RayPoint& ray, double t, bool forward)
{
    return forward ? t > ray.EmitTime : t <= ray.EmitTime;
}

namespace {

// The part of the line from a to b inside [xl, xr] x [tb, tt] (Liang-Barsky);
// false when none is.
bool Clip(double& ax, double& at, double& bx, double& bt, double xl, double xr, double tb, double tt)
{
    double u0 = 0, u1 = 1;
    const double dx = bx - ax, dt = bt - at;
    const double p[4] = {-dx, dx, -dt, dt};
    const double q[4] = {ax - xl, xr - ax, at - tb, tt - at};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            u0 = std::max(u0, u);
        else
            u1 = std::min(u1, u);
    }
    if (u0 > u1)
        return false;
    const double x0 = ax + u0 * dx, t0 = at + u0 * dt, x1 = ax + u1 * dx, t1 = at + u1 * dt;
    ax = x0;
    at = t0;
    bx = x1;
    bt = t1;
    return true;
}

// The diagram's map and pens: the kernel draws through its map meanwhile.
class Diagram {
public:
    Diagram(Kernel& k, const SplitLayout& layout, const SpaceTimeFrame& f)
        : map(layout.diagram),
          tick(ScaledPixels(5, k.LineScale())),
          dot(ScaledPixels(DotRadius, k.LineScale())),
          print(k.ColorMode() == 0),
          labels(f.brightLabels ? ColorLightGray : DiagramAxisColour),
          k_(k),
          width_(ScaledPixels(1, k.LineScale()))
    {
    }

    int X(double x) const { return k_.WorldToScreenX(x); }
    int T(double t) const { return k_.WorldToScreenY(t); }

    // A line between two events, cut to the diagram; width pixels before growing.
    void Line(double ax, double at, double bx, double bt, int colour, int width = 1)
    {
        if (Clip(ax, at, bx, bt, map.WorldXLeft(), map.WorldXRight(), map.WorldYBottom(), map.WorldYTop()))
            DrawWideLine(k_, QPoint(X(ax), T(at)), QPoint(X(bx), T(bt)), colour,
                         width == 1 ? width_ : ScaledPixels(width, k_.LineScale()));
    }
    // The worldline of an object row whose front is at x = (t + photoTime) v - behind.
    void Worldline(const SpaceTimeFrame& f, double behind, int colour)
    {
        const auto x = [&](double t) { return (t + f.scene.PhotoTime) * f.p.Velocity - behind; };
        Line(x(map.WorldYBottom()), map.WorldYBottom(), x(map.WorldYTop()), map.WorldYTop(), colour);
    }
    void ConeBeside(double beside, int colour);

    const WorldMap& map;
    const int tick;     // the axes' ticks, grown for a projector
    const int dot;      // the events' radius, likewise
    // In black and white everything is one ink: the light dotted, the other
    // lines as DiagramLook gives them, the emission events rings.
    const bool print;
    const int labels;   // the labels' colour

private:
    Kernel& k_;
    int width_;   // grown for a projector
};

// The past light cone's cut with a line beside the camera, at distance
// beside: light from (x, t) on it reaches the camera at time 0 when
// t = -sqrt(x^2 + beside^2), a hyperbola, not the 45 degree lines of the
// camera's own axis.
void Diagram::ConeBeside(double beside, int colour)
{
    const double bottom = map.WorldYBottom();
    const double reach = bottom * bottom - beside * beside;
    if (!(reach > 0))
        return;  // the whole run is too short for light from the line to arrive
    const double edge = std::sqrt(reach);
    const double from = std::max(map.WorldXLeft(), -edge), to = std::min(map.WorldXRight(), edge);
    if (!(from < to))
        return;
    const auto point = [&](double x) { return QPoint(X(x), T(-std::hypot(x, beside))); };
    // A point per pixel column: the curve is never steeper than 45 degrees.
    std::vector<QPoint> curve{point(from)};
    for (int column = X(from) + 1; column < X(to); ++column)
        curve.push_back(point(k_.ScreenToWorldX(column)));
    curve.push_back(point(to));
    // The polyline leaves its last point out.
    curve.push_back(curve.back() + QPoint(1, 0));
    // Wide as Line draws it: copies side by side, each with its dashes.
    k_.SetLineWidth(1);
    for (int i = -(width_ - 1) / 2; i <= width_ / 2; ++i) {
        std::vector<QPoint> copy = curve;
        for (QPoint& q : copy)
            q.ry() += i;
        k_.DrawPolyline(copy, colour);
    }
}

// The panel is the diagram's alone: what of the plan view reaches into it
// (the camera's box, 40 pixels below the flight line at most) goes. The
// frame has cleared the rest.
void ClearPanel(Kernel& k, const QRect& panel)
{
    k.SetLineStyle(LineStyle::Solid);
    k.SetLineWidth(1);
    k.SetFill(0, ColorWhite, ColorWhite);
    k.FillBar(panel.left(), panel.top(), panel.width(), std::min(panel.height(), 2 * DiagramGap));
    k.DrawLine(panel.left(), panel.top(), panel.right() + 1, panel.top(), DiagramAxisColour);
}

// Time up the left edge, x along the bottom, ticks at round values.
void DrawAxes(Kernel& k, const Diagram& d, double planXStep)
{
    const WorldMap& m = d.map;
    const int axisLeft = m.ViewLeft(), axisBottom = m.ViewBottom();
    k.DrawLine(axisLeft, m.ViewTop(), axisLeft, axisBottom, DiagramAxisColour);
    k.DrawLine(axisLeft, axisBottom, m.ViewRight(), axisBottom, DiagramAxisColour);
    const double tStep = RoundStep((m.WorldYTop() - m.WorldYBottom()) / 6);
    k.SetTextAlign(AlignH::Right, AlignV::Centre);
    for (double t = std::ceil(m.WorldYBottom() / tStep) * tStep; t <= m.WorldYTop(); t += tStep) {
        const int y = d.T(t);
        k.DrawLine(axisLeft - d.tick, y, axisLeft, y, DiagramAxisColour);
        k.WholeTextAt(axisLeft - d.tick - 1, y, FormatReal(t, {1, 0}), d.labels);
    }
    k.SetTextAlign(AlignH::Centre, AlignV::Top);
    // The plan view's step, or a coarser one when the common scale packs its labels too close.
    const double xStep = std::max(planXStep, RoundStep(4.0 * k.CharWidth() / m.ScaleX()));
    for (double x = std::ceil(m.WorldXLeft() / xStep) * xStep; x <= m.WorldXRight(); x += xStep) {
        const int sx = d.X(x);
        k.DrawLine(sx, axisBottom, sx, axisBottom + d.tick, DiagramAxisColour);
        if (std::lround(x / xStep) % 2 == 0)
            k.WholeTextAt(sx, axisBottom + d.tick + 1, FormatReal(x, {1, 0}), d.labels);
    }
}

// The axes' titles: x under the right end, t and the diagram's name above the top.
QString TitleText(Language language)
{
    return QStringLiteral("t / (") + Say(language, "LE", "u") + QStringLiteral("/c)  ")
           + Say(language, "Raum-Zeit-Diagramm", "space-time diagram");
}

// Where the time axis's title stands: clear of the top time label, which
// stands half a row above the plot.
QRect TitleBox(const Kernel& k, const Diagram& d, Language language)
{
    const int width = k.Surface() ? k.Surface()->textWidth(TitleText(language)) : 0;
    const int bottom = d.map.ViewTop() - k.CharHeight() / 2 - 2;
    return QRect(std::max(0, d.map.ViewLeft() - d.tick - 4 * k.CharWidth()), bottom - k.CharHeight(), width,
                 k.CharHeight());
}

void DrawTitles(Kernel& k, const Diagram& d, Language language)
{
    const WorldMap& m = d.map;
    const QString unit = Say(language, "LE", "u");
    k.SetTextAlign(AlignH::Right, AlignV::Top);
    k.TextAt(m.ViewRight(), m.ViewBottom() + d.tick + 2 + k.CharHeight(),
             QStringLiteral("x / ") + unit + QLatin1Char(' '), d.labels);
    k.SetTextAlign(AlignH::Left, AlignV::Bottom);
    const QRect title = TitleBox(k, d, language);
    k.TextAt(title.left(), title.bottom() + 1, TitleText(language), d.labels);
}

// The camera's past light cone: what it sees at the photograph. Head-on, on
// the flight line; in a pass flight the object's lines lie from its nearest
// to its farthest z beside the camera, and the cone's cuts with those two
// bound the band of events the camera sees.
void DrawLightCone(Kernel& k, Diagram& d, const SpaceTimeFrame& f)
{
    const LineLook cone = DiagramLook(DiagramLine::Cone, d.print);
    const double bottom = d.map.WorldYBottom();
    k.SetLineStyle(cone.style);
    if (!f.p.PassBy) {
        d.Line(0, 0, bottom, bottom, DiagramConeColour, cone.width);
        d.Line(0, 0, -bottom, bottom, DiagramConeColour, cone.width);
    } else {
        // Its lines are as wide as the diagram's thin ones.
        d.ConeBeside(f.scene.CentreZ - f.p.ObjectLength / 2, DiagramConeColour);
        d.ConeBeside(f.scene.CentreZ + f.p.ObjectLength / 2, DiagramConeColour);
    }
    k.SetLineStyle(LineStyle::Solid);
}

// The camera's worldline, the object's rows, and the current time.
void DrawWorldlines(Kernel& k, Diagram& d, const SpaceTimeFrame& f)
{
    const LineLook camera = DiagramLook(DiagramLine::Camera, d.print);
    k.SetLineStyle(camera.style);
    d.Line(0, d.map.WorldYBottom(), 0, d.map.WorldYTop(), DiagramCameraColour, camera.width);
    k.SetLineStyle(LineStyle::Solid);
    for (int r = 1; r <= f.p.RowCount; ++r)
        d.Worldline(f, (r - 1) * f.scene.RowSpacing, DiagramObjectColour);

    const LineLook now = DiagramLook(DiagramLine::Time, d.print);
    k.SetLineStyle(now.style);
    d.Line(d.map.WorldXLeft(), f.t, d.map.WorldXRight(), f.t, DiagramTimeColour, now.width);
    k.SetLineStyle(LineStyle::Solid);
}

// The other calculation's rows, dashed, and its events, rings: first, beneath
// everything of the run's own (axes, cone, worldlines, light and events),
// which often lie on the same spot (head-on the classical front row's events
// are the relativistic ones).
void DrawOther(Kernel& k, Diagram& d, const SpaceTimeFrame& f)
{
    if (!f.other)
        return;
    k.SetLineStyle(LineStyle::Dash);
    for (int r = 1; r <= f.p.RowCount; ++r)
        d.Worldline(f, (r - 1) * f.otherRowSpacing, DiagramCompareColour);
    k.SetFill(0, ColorBlack, DiagramCompareColour);
    for (int r = 1; r <= f.p.RowCount; ++r)
        for (int i = 1; i <= f.p.RayCount; ++i) {
            const RayPoint& ray = (*f.other)[r][i];
            k.DrawRing(d.X(ray.Position.X), d.T(ray.EmitTime), d.dot + 2, d.dot + 2);
        }
    k.SetLineStyle(LineStyle::Solid);
}

// The light, as far as it has got, then the emission events over it.
void DrawLight(Kernel& k, Diagram& d, const SpaceTimeFrame& f)
{
    const bool forward = f.p.Forward;
    if (d.print)
        k.SetLineStyle(LineStyle::Dot);
    for (int r = 1; r <= f.p.RowCount; ++r)
        for (int i = 1; i <= f.p.RayCount; ++i) {
            const RayPoint& ray = f.scene.PointTable[r][i];
            const LightPath path = LightPathAt(ray, f.t, forward);
            if (path.drawn)
                d.Line(path.x0, path.t0, path.x1, path.t1, RayColourOf(ray, f.p.PassBy));
        }
    k.SetLineStyle(LineStyle::Solid);
    for (int r = 1; r <= f.p.RowCount; ++r)
        for (int i = 1; i <= f.p.RayCount; ++i) {
            const RayPoint& ray = f.scene.PointTable[r][i];
            // An event beyond the plot's x range would stand where no axis names it.
            if (!EmissionShown(ray, f.t, forward) || ray.Position.X < d.map.WorldXLeft()
                || ray.Position.X > d.map.WorldXRight())
                continue;
            const int c = OutlineColourOf(ray, f.p.PassBy);
            if (EmissionAsRing(d.print))
                k.SetFill(0, ColorBlack, c);   // paper inside, an ink rim
            else
                k.SetFill(255, c, c);
            k.DrawEllipse(d.X(ray.Position.X), d.T(ray.EmitTime), d.dot, d.dot);
        }
}

// The photograph: the camera's event at time 0.
void DrawPhotograph(Kernel& k, const Diagram& d, Language language)
{
    k.SetFill(255, DiagramCameraColour, DiagramCameraColour);
    k.DrawEllipse(d.X(0), d.T(0), d.dot + 1, d.dot + 1);
    // Above the photograph's row, where no emission and no light lies, unless
    // the title stands there: then beside the dot on its row.
    const QString name = Say(language, " Foto ", " photo ");
    const int width = k.Surface() ? k.Surface()->textWidth(name) : 0;
    const QRect above(d.X(0) + d.dot + 2, d.T(0) - d.dot - 2 - k.CharHeight(), width, k.CharHeight());
    if (!above.intersects(TitleBox(k, d, language))) {
        k.SetTextAlign(AlignH::Left, AlignV::Bottom);
        k.TextAt(d.X(0) + d.dot + 2, d.T(0) - d.dot - 2, name, DiagramCameraColour);
    } else {
        k.SetTextAlign(AlignH::Left, AlignV::Centre);
        k.TextAt(d.X(0) + d.dot + 4, d.T(0), name, DiagramCameraColour);
    }
}

} // namespace

void DrawSpaceTime(Kernel& k, const SplitLayout& layout, const SpaceTimeFrame& f)
{
    const StateGuard kept(k, StateGuard::World | StateGuard::Anchoring);
    ClearPanel(k, layout.panel);
    k.SetWorldMap(layout.diagram);
    Diagram d(k, layout, f);
    DrawOther(k, d, f);
    DrawAxes(k, d, layout.xStep);
    DrawTitles(k, d, f.language);
    DrawLightCone(k, d, f);
    DrawWorldlines(k, d, f);
    DrawLight(k, d, f);
    DrawPhotograph(k, d, f.language);
}

} // namespace lumorra
