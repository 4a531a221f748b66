// The simulation's side of the extra views: it hands its run, as plain data,
// to the views that are on, and splits the drawing area for the diagram.

#include "simulation/simulation.h"

#include "simulation/filmstrip.h"
#include "simulation/frame.h"
#include "simulation/legend.h"
#include "simulation/look.h"
#include "simulation/measuretable.h"
#include "simulation/spacetime.h"

#include <cmath>

namespace lumorra {

void Simulation::SetViews(const ExtraViews& views)
{
    views_ = views;
    if (!runShown_)
        return;
    // The plan view's own map, in case the diagram no longer splits the area.
    ApplyView(K, *run_, fitView_);
    RedrawShownFrame();
}

std::optional<RulerReading> Simulation::RulerAt(QPoint from, QPoint to) const
{
    if (!runShown_)
        return std::nullopt;
    return ReadRuler(from, to, WorldMap::Of(K), SpaceTimeLayout());
}

std::optional<SplitLayout> Simulation::SpaceTimeLayout() const
{
    if (!views_.spaceTime || !run_)
        return std::nullopt;
    const int margin = ScaledPixels(ViewMargin, FrameScale());
    return LayOutSplit(QSize(K.ScreenWidth(), K.ScreenHeight()), ShownWindow(),
                       SpaceTimeSpan(run_->Parameters(), run_->Scene(), run_->Timeline(), &run_->OtherPoints()), margin);
}

void Simulation::BeginExtraViews()
{
    if (const auto layout = SpaceTimeLayout())
        layout->plan.ApplyTo(K);
}

void Simulation::DrawExtraViews(bool finished)
{
    if (!run_)
        return;
    const ParameterSet& p = run_->Parameters();
    const SceneGeometry& scene = run_->Scene();
    if (const auto split = SpaceTimeLayout()) {
        const SplitLayout& layout = *split;
        // The other calculation as the plan view shows it: on the finished picture.
        const bool compare = finished && compare_;
        ParameterSet other = p;
        other.Relativistic = !other.Relativistic;
        const double otherSpacing =
            other.Relativistic ? BlockDepth * std::sqrt(scene.OneMinusVSquared) : BlockDepth;
        DrawSpaceTime(K, layout,
                      {p, scene, simTime_, compare ? &run_->OtherPoints() : nullptr, otherSpacing, K.Language,
                       projector_});
        DrawFilmStrip(K, FilmStripOf(layout.plan, p.PassBy, HeaderBottom(K)), p, scene, simTime_);
    }
    // The table under the header's right column, the key in the plan view's
    // lower left corner, left of the table: where the flight leaves the most
    // room. Both keep clear of the film strip in the plan view's margins.
    QRect table;
    if (views_.measure) {
        const QStringList lines = MeasurementLines(MeasureTable(p, scene), K.Language);
        table = MeasurementTableBox(K, lines, MeasurementTableRight(K), MeasurementTableTop(K));
        DrawMeasurementTable(K, lines, MeasurementTableRight(K), MeasurementTableTop(K));
    }
    if (views_.legend) {
        const auto entries = LegendEntries(K.Language, !p.PassBy, finished && compare_, views_.spaceTime,
                                           PictureLook{K.ColorMode == 0, projector_});
        DrawLegend(K, entries, LayOutLegend(K, entries, LegendRoom(K, table)));
    }
}

} // namespace lumorra

namespace lumorra {

bool ApplyViewOption(const QString& name, ExtraViews& views)
{
    if (name == QLatin1String("spacetime"))
        views.spaceTime = true;
    else if (name == QLatin1String("measure"))
        views.measure = true;
    else if (name == QLatin1String("legend"))
        views.legend = true;
    else
        return false;
    return true;
}

} // namespace lumorra
