// The views beyond the plan view on a frame: the run as plain data handed to
// each view that is on, each drawn into its own rectangle.

#include "picture/extraviews.h"

#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "model/measurements.h"
#include "model/picturerotation.h"
#include "model/scene.h"
#include "picture/camerapicture.h"
#include "picture/filmstrip.h"
#include "picture/legend.h"
#include "picture/look.h"
#include "picture/measuretable.h"
#include "picture/spacetimestyle.h"

#include <cmath>

namespace lumorra {

namespace {

// Both film sizes are in unscaled pixels and pass through ScaledPixels before use. The 20 pixels
// that FilmRoom has beyond FilmWidth hold the degree marks and the clear space on both sides.
constexpr int FilmWidth = 10;   // across the strip
constexpr int FilmRoom = 30;    // the strip with room on either side
constexpr int CameraLeastRows = 12;   // the camera picture's least height, in rows of text

// Called once to measure the table (NeedsOf) and again to draw it (DrawExtraViews), so the box
// kept free fits the lines only while both calls get the same run, views and language. The
// picture's rotation adds a row only with the camera view on and when PictureRotation has a value
// to give.
QStringList TableLines(const Kernel& k, const PreparedRun& run, const ExtraViews& views)
{
    std::vector<Measurement> values = MeasurePicture(run.Parameters(), run.Scene());
    if (views.camera)
        if (const std::optional<Measurement> turn = PictureRotation(run))
            values.push_back(*turn);
    return MeasurementLines(values, k.Language());
}

// Shared by the sizing and the drawing of the key, so a new kind of entry has to be added here and
// not in one of the callers.
std::vector<LegendEntry> KeyEntries(const Kernel& k, const PreparedRun& run, const ExtraViews& views, bool compare,
                                    bool projector, bool visibility)
{
    return LegendEntries(k.Language(), !run.Parameters().PassBy, compare, views.spaceTime,
                         PictureLook{k.ColorMode() == 0, projector, visibility});
}

ViewNeeds NeedsOf(const Kernel& k, const PreparedRun& run, const ExtraViews& views, const PlacementOptions& o)
{
    ViewNeeds n;
    n.charHeight = k.CharHeight();
    n.spaceTime = views.spaceTime;
    n.passBy = run.Parameters().PassBy;
    // An upright strip has its name below it, as wide as the name.
    n.filmRoom = ScaledPixels(FilmRoom, o.scale);
    // Head-on, filmRoom is a width and must hold the name with a character's width on either side.
    // In a pass flight it is a height and the name stands left of the strip, so the scaled
    // constant is enough.
    if (!n.passBy)
        n.filmRoom = std::max(n.filmRoom, FilmStripLabelSize(k).width() + 2 * k.CharWidth());
    n.gap = k.CharWidth();
    n.cameraPicture = views.camera;
    // With letters 16 pixels high this asks for at least 192 pixels.
    n.cameraLeast = CameraLeastRows * k.CharHeight();
    // Only the size of the box counts here, so it is measured at 0, 0. With the view off the size
    // keeps its default.
    if (views.measure)
        n.table = MeasurementTableBox(k, TableLines(k, run, views), 0, 0).size();
    if (views.legend) {
        // The comparison counts as soon as it is asked for, while DrawExtraViews names it only on
        // the finished picture. The placement has no finished flag, so the rectangles do not move
        // when the run ends.
        n.legend = LegendSize(k, KeyEntries(k, run, views, o.compare, false, o.visibility));
        n.legendNarrowest = LegendNarrowest(k);
    }
    return n;
}

// The plan view's map in its rectangle less margin on every side, the window
// at one scale as the area's shape asks.
WorldMap PlanMapIn(const QRect& rect, const WorldWindow& shown, int margin)
{
    WorldMap m;
    const int left = rect.left() + margin, top = rect.top() + margin;
    // Right and bottom stay at least one pixel beyond left and top. A rectangle at 0 that is 100
    // wide with a margin of 10 gives 10 to 90; one only 15 wide would give 10 to 5 and is held at
    // 10 to 11.
    m.SetViewport(left, std::max(left + 1, rect.left() + rect.width() - margin), top,
                  std::max(top + 1, rect.top() + rect.height() - margin));
    // The window takes its shape from the viewport, so the viewport has to be set first.
    const WorldWindow w = OneScaleWindow(shown, m.ViewRight() - m.ViewLeft(), m.ViewBottom() - m.ViewTop());
    m.SetWorldWindow(w.Left, w.Right, w.Bottom, w.Top);
    return m;
}

// A short note in its row of what folded away for want of room.
void DrawFoldNote(Kernel& k, const ViewLayout& l)
{
    if (l.note.isEmpty())
        return;
    const Language language = k.Language();
    // The last choice does not test legendFolded: a note with room of its own must mean that at
    // least one of the two has folded.
    const QString text = l.tableFolded && l.legendFolded
                             ? Say(language, " Tabelle und Legende ausgeblendet: zu wenig Platz ",
                                   " table and key folded away: too little room ")
                         : l.tableFolded ? Say(language, " Tabelle ausgeblendet: zu wenig Platz ",
                                               " table folded away: too little room ")
                                         : Say(language, " Legende ausgeblendet: zu wenig Platz ",
                                               " key folded away: too little room ");
    const StateGuard kept(k, StateGuard::Anchoring);
    k.SetTextAlign(AlignH::Left, AlignV::Top);
    k.TextAt(l.note.left(), l.note.top(), text, ColorLightGray);
}

} // namespace

// The rectangles come first, since both ways of making the plan view's map start from rects.plan.
// Whichever is taken, plan is set in the result, whereas split is set only with the diagram.
std::optional<ViewsPlacement> PlaceViews(const Kernel& k, const PreparedRun& run, const ExtraViews& views,
                                         const WorldWindow& shown, const PlacementOptions& o)
{
    if (!views.Any() && !o.projector)
        return std::nullopt;
    ViewsPlacement placed;
    placed.rects = LayOutViews(QSize(k.ScreenWidth(), k.ScreenHeight()), NeedsOf(k, run, views, o));
    const int margin = ScaledPixels(ViewMargin, o.scale);
    if (views.spaceTime) {
        // Room above the plot for the diagram's title.
        const int titleRoom = std::max(ScaledPixels(DiagramGap, o.scale), k.CharHeight() * 3 / 2 + 4);
        // The other calculation's points go into the span whether or not the comparison is on, so
        // switching it on does not rescale the diagram.
        placed.split = LayOutSplit(placed.rects.plan, placed.rects.diagram, shown,
                                   SpaceTimeSpan(run.Parameters(), run.Scene(), run.Timeline(o.fitted), &run.OtherPoints()),
                                   margin, titleRoom);
        placed.plan = placed.split->plan;
    } else {
        placed.plan = PlanMapIn(placed.rects.plan, shown, margin);
    }
    return placed;
}

FilmStrip PlacedFilmStrip(const Kernel& k, const ViewsPlacement& placed, bool passBy)
{
    return FilmStripIn(k, placed.rects.film, placed.plan, passBy, ScaledPixels(FilmWidth, k.LineScale()));
}

void DrawExtraViews(Kernel& k, const PreparedRun& run, const ExtraViews& views, const ViewsPlacement& placed,
                    const ExtraViewsFrame& f)
{
    const ParameterSet& p = run.Parameters();
    const SceneGeometry& scene = run.Scene();
    const ViewLayout& l = placed.rects;
    // The split, not views.spaceTime, decides here, because the drawing needs its maps. The film
    // strip belongs to the same branch and so appears only with the diagram.
    if (placed.split) {
        // The other calculation as the plan view shows it: on the finished picture.
        const bool compare = f.finished && f.compare;
        ParameterSet other = p;
        other.Relativistic = !other.Relativistic;
        // The other calculation's rows are contracted exactly when this run's are not. With
        // OneMinusVSquared at 0.36 the root is 0.6, so the relativistic spacing is 0.6 of
        // BlockDepth.
        const double otherSpacing =
            other.Relativistic ? BlockDepth * std::sqrt(scene.OneMinusVSquared) : BlockDepth;
        DrawSpaceTime(k, *placed.split,
                      {p, scene, f.simTime, compare ? &run.OtherPoints() : nullptr, otherSpacing, k.Language(),
                       f.projector});
        DrawFilmStrip(k, PlacedFilmStrip(k, placed, p.PassBy), p, scene, f.simTime);
    }
    // A view that is on can still have an empty rectangle, so both are tested. The table is placed
    // by its right edge, one past QRect::right(): left 500 and width 200 give 700.
    if (views.measure && !l.table.isEmpty())
        DrawMeasurementTable(k, TableLines(k, run, views), l.table.left() + l.table.width(), l.table.top());
    if (views.camera && !l.camera.isEmpty())
        DrawCameraPictures(k, l.camera, run, f.simTime, {f.compare, views.doppler}, f.cameraCache);
    if (views.legend && !l.legend.isEmpty()) {
        // The same list goes to the layout and to the drawing, so each entry keeps the place
        // worked out for it.
        const auto entries = KeyEntries(k, run, views, f.finished && f.compare, f.projector, f.visibility);
        DrawLegend(k, entries, LayOutLegend(k, entries, l.legend));
    }
    DrawFoldNote(k, l);
}

} // namespace lumorra
