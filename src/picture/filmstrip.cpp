// The camera's film strip beside the plan view.

#include "picture/filmstrip.h"

#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "picture/look.h"
#include "picture/spacetimestyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumorra {

namespace {
constexpr int StripOffset = 10;   // pixels from the plan view's edge
constexpr int StripWidth = 10;
constexpr int HeaderGap = 4;      // pixels below the header's last line
constexpr int AngleTick = 3;      // a degree mark's length
} // namespace

double FilmPosition(double x, double z, bool passBy)
{
    // The second argument is the depth along the camera's axis: z in a pass flight, -x head-on.
    // Head-on, x = -1 and z = 1 give 45 degrees and so 0.5.
    const double angle = passBy ? std::atan2(x, z) : std::atan2(z, -x);
    // Directions more than 90 degrees off the axis gather at the strip's ends: head-on, x = 1 and
    // z = 1 give 135 degrees, 1.5 before the clamp and 1 after it.
    return std::clamp(angle / (std::numbers::pi / 2), -1.0, 1.0);
}

int FilmStrip::PixelOf(double position) const
{
    if (upright) {
        // Screen rows grow downwards, so a higher position is subtracted. For rows 100 to 300 the
        // middle is 200 and the half 100: position 0.5 falls on row 150, and 1 and -1 exactly on
        // the end rows.
        const double middle = (rect.top() + rect.bottom()) / 2.0, half = (rect.bottom() - rect.top()) / 2.0;
        return int(std::lround(middle - position * half));
    }
    const double middle = (rect.left() + rect.right()) / 2.0, half = (rect.right() - rect.left()) / 2.0;
    return int(std::lround(middle + position * half));
}

// Places the strip by fixed, unscaled distances from the plan view's edge, without a room to stay
// inside; FilmStripIn is the one that fits it into a part of the area. QRect's corners are
// inclusive, hence the - 1: upright, the strip covers the columns 10 to 19 beyond ViewRight().
FilmStrip FilmStripOf(const WorldMap& plan, bool passBy, int headerBottom)
{
    FilmStrip s;
    s.upright = !passBy;
    if (s.upright)
        s.rect = QRect(QPoint(plan.ViewRight() + StripOffset, std::max(plan.ViewTop(), headerBottom + HeaderGap)),
                       QPoint(plan.ViewRight() + StripOffset + StripWidth - 1, plan.ViewBottom()));
    else
        s.rect = QRect(QPoint(plan.ViewLeft(), plan.ViewBottom() + StripOffset),
                       QPoint(plan.ViewRight(), plan.ViewBottom() + StripOffset + StripWidth - 1));
    return s;
}

QSize FilmStripLabelSize(const Kernel& k)
{
    // Without a surface there is nothing to measure text with, so the width is estimated as six
    // characters, the length of the longer name, "Winkel".
    const int width = k.Surface() ? k.Surface()->textWidth(FilmStripLabel(k.Language())) : 6 * k.CharWidth();
    return QSize(width, k.CharHeight());
}

FilmStrip FilmStripIn(const Kernel& k, const QRect& room, const WorldMap& plan, bool passBy, int width)
{
    // The strip with its degree marks and its name kept inside room.
    const int tick = ScaledPixels(AngleTick, k.LineScale());
    const QSize label = FilmStripLabelSize(k);
    FilmStrip s;
    s.upright = !passBy;
    if (s.upright) {
        // The strip with its marks and the name below share their right edge, and the wider of the
        // two is centred. With width 10, tick 3 and a name of 36, the group is 36; in a room of 44
        // from column 500 it starts at 504, the strip covers 526 to 535 and the marks end at 539.
        // A room too narrow starts the group at its left edge.
        const int group = std::max(width + 1 + tick, label.width());
        const int right = room.left() + std::max(0, (room.width() - group) / 2) + group - 2 - tick;
        // The strip ends with the plan view's map unless the marks' length and the name's height
        // below it would then leave the room.
        const int bottom = std::min(plan.ViewBottom(), room.bottom() - tick - label.height());
        s.rect = QRect(QPoint(right - width + 1, std::max(room.top(), plan.ViewTop())), QPoint(right, bottom));
    } else {
        const int top = room.top() + std::max(0, (room.height() - width - 1 - tick) / 2);
        // The name a tick clear of the room's edge too: on the window's edge it reads as cut.
        const int left = std::max(plan.ViewLeft(), room.left() + label.width() + 2 * tick + 1);
        // The left end leaves room for the name, which DrawAngleScale ends a tick before it. With
        // a name of 36 and a tick of 3 the strip starts at least 43 columns into the room.
        s.rect = QRect(QPoint(left, top), QPoint(std::min(plan.ViewRight(), room.right()), top + width - 1));
    }
    return s;
}

QString FilmStripLabel(Language language)
{
    return Say(language, "Winkel", "angle");
}

namespace {

// The degree marks outside the strip, away from the plan view, and its name:
// upright under its lower end, lying left of its left end.
void DrawAngleScale(Kernel& k, const FilmStrip& strip)
{
    const QRect& r = strip.rect;
    const int tick = ScaledPixels(AngleTick, k.LineScale());
    for (int degrees = -90; degrees <= 90; degrees += 45) {
        // Dividing by 90.0 keeps the fraction: 45 becomes 0.5, where whole numbers would put the
        // marks at 45 degrees on the middle.
        const int at = strip.PixelOf(degrees / 90.0);
        if (strip.upright)
            k.DrawLine(r.right() + 1, at, r.right() + 1 + tick, at, DiagramAxisColour);
        else
            k.DrawLine(at, r.bottom() + 1, at, r.bottom() + 1 + tick, DiagramAxisColour);
    }
    const StateGuard kept(k, StateGuard::Anchoring);
    if (strip.upright) {
        // Aligned right at the end of the degree marks, the edge that FilmStripIn reckons with.
        k.SetTextAlign(AlignH::Right, AlignV::Top);
        k.WholeTextAt(r.right() + 1 + tick, r.bottom() + tick, FilmStripLabel(k.Language()), DiagramAxisColour);
    } else {
        k.SetTextAlign(AlignH::Right, AlignV::Centre);
        k.WholeTextAt(r.left() - tick, (r.top() + r.bottom()) / 2, FilmStripLabel(k.Language()), DiagramAxisColour);
    }
}

} // namespace

bool RayArrived(const RayPoint& ray, double t, bool forward)
{
    // Light covers one unit of length per unit of time, and Position.Length is its way to the
    // camera. A ray sent at -5 from a distance of 5 arrives at 0 and counts from that very moment.
    return !forward || t >= ray.EmitTime + ray.Position.Length;
}

void DrawFilmStrip(Kernel& k, const FilmStrip& strip, const ParameterSet& p, const SceneGeometry& scene, double t)
{
    const QRect& r = strip.rect;
    k.SetLineStyle(LineStyle::Solid);
    k.SetLineWidth(1);
    k.SetFill(0, DiagramAxisColour, DiagramAxisColour);
    k.FillBar(r.left(), r.top(), r.width(), r.height());
    // Draws across the strip at a film position; from and to count pixels from its left edge, or
    // from its top when it lies flat.
    const auto mark = [&](double position, int from, int to, int colour) {
        const int at = strip.PixelOf(position);
        if (strip.upright)
            k.DrawLine(r.left() + from, at, r.left() + to, at, colour);
        else
            k.DrawLine(at, r.top() + from, at, r.top() + to, colour);
    };
    // The frame of the film, then the points at the photograph's moment on
    // its outer half and the arrived rays on its inner half.
    const int w = strip.upright ? r.width() : r.height();
    if (strip.upright) {
        k.DrawLine(r.left(), r.top(), r.left(), r.bottom() + 1, DiagramAxisColour);
        k.DrawLine(r.right(), r.top(), r.right(), r.bottom() + 1, DiagramAxisColour);
    } else {
        k.DrawLine(r.left(), r.top(), r.right() + 1, r.top(), DiagramAxisColour);
        k.DrawLine(r.left(), r.bottom(), r.right() + 1, r.bottom(), DiagramAxisColour);
    }
    for (int row = 1; row <= p.RowCount; ++row) {
        // PointTable holds where each ray left, so x is worked out anew for the photograph's
        // moment: row 3 stands two spacings behind PhotoPosition. Z can come from the table, as
        // the object moves along x only.
        const double x = scene.PhotoPosition - (row - 1) * scene.RowSpacing;
        for (int i = 1; i <= p.RayCount; ++i)
            mark(FilmPosition(x, scene.PointTable[row][i].Position.Z, p.PassBy), w / 2, w, DiagramCompareColour);
    }
    for (int row = 1; row <= p.RowCount; ++row)
        for (int i = 1; i <= p.RayCount; ++i) {
            const RayPoint& ray = scene.PointTable[row][i];
            // Here the place of emission counts, so the distance between a point's two marks shows
            // what the light's delay does to its direction.
            if (RayArrived(ray, t, p.Forward))
                mark(FilmPosition(ray.Position.X, ray.Position.Z, p.PassBy), 0, w / 2, OutlineColourOf(ray, p.PassBy));
        }
    DrawAngleScale(k, strip);
}

} // namespace lumorra
