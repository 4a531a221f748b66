// The views beyond the plan view on a frame: the run as plain data handed to
// each view that is on.

#include "picture/extraviews.h"

#include "model/measurements.h"
#include "model/picturerotation.h"
#include "picture/camerapicture.h"
#include "picture/filmstrip.h"
#include "picture/header.h"
#include "picture/legend.h"
#include "picture/look.h"
#include "picture/measuretable.h"

#include <cmath>

namespace lumorra {

std::optional<SplitLayout> ExtraViewsLayout(const Kernel& k, const PreparedRun& run, const ExtraViews& views,
                                            const WorldWindow& shown, bool fitted, double scale)
{
    if (!views.spaceTime)
        return std::nullopt;
    const int margin = ScaledPixels(ViewMargin, scale);
    return LayOutSplit(QSize(k.ScreenWidth(), k.ScreenHeight()), shown,
                       SpaceTimeSpan(run.Parameters(), run.Scene(), run.Timeline(fitted), &run.OtherPoints()), margin);
}

void DrawExtraViews(Kernel& k, const PreparedRun& run, const ExtraViews& views,
                    const std::optional<SplitLayout>& split, const ExtraViewsFrame& f)
{
    const ParameterSet& p = run.Parameters();
    const SceneGeometry& scene = run.Scene();
    if (split) {
        const SplitLayout& layout = *split;
        // The other calculation as the plan view shows it: on the finished picture.
        const bool compare = f.finished && f.compare;
        ParameterSet other = p;
        other.Relativistic = !other.Relativistic;
        const double otherSpacing =
            other.Relativistic ? BlockDepth * std::sqrt(scene.OneMinusVSquared) : BlockDepth;
        DrawSpaceTime(k, layout,
                      {p, scene, f.simTime, compare ? &run.OtherPoints() : nullptr, otherSpacing, k.Language(),
                       f.projector});
        DrawFilmStrip(k, FilmStripOf(layout.plan, p.PassBy, HeaderBottom(k)), p, scene, f.simTime);
    }
    // The table under the header's right column, the key in the plan view's
    // lower left corner, left of the table: where the flight leaves the most
    // room. Both keep clear of the film strip in the plan view's margins.
    QRect table;
    if (views.measure) {
        std::vector<Measurement> values = MeasurePicture(p, scene);
        if (views.camera)
            if (const std::optional<Measurement> turn = PictureRotation(run))
                values.push_back(*turn);
        const QStringList lines = MeasurementLines(values, k.Language());
        table = MeasurementTableBox(k, lines, MeasurementTableRight(k), MeasurementTableTop(k));
        DrawMeasurementTable(k, lines, MeasurementTableRight(k), MeasurementTableTop(k));
    }
    if (views.camera)
        DrawCameraPictures(k, CameraPictureArea(k.ScreenWidth(), k.ScreenHeight()), run, f.simTime,
                           {f.compare, views.doppler});
    if (views.legend) {
        const auto entries = LegendEntries(k.Language(), !p.PassBy, f.finished && f.compare, views.spaceTime,
                                           PictureLook{k.ColorMode() == 0, f.projector, f.visibility});
        DrawLegend(k, entries, LayOutLegend(k, entries, LegendRoom(k, table)));
    }
}

} // namespace lumorra
