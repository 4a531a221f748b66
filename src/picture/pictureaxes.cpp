// The axes of the finished picture through the camera.

#include "picture/pictureaxes.h"

#include "kernel/format.h"

#include "kernel/numeric.h"
#include "model/scene.h"

#include <algorithm>
#include <cmath>

namespace lumorra {

namespace {

// The step between the x ticks of a window at its own scales. The diagram
// beneath may have widened x to its time's scale, packing the world's ticks
// together: then every second tick is labelled, labels two spaces apart, and
// the first of them a space clear of the z labels (three characters left of
// ticks at most 10 pixels long). Where that leaves none, the diagram's axis on
// the same x scale below names the positions.
double XStep(const Kernel& K, const WorldWindow& w)
{
    if (!(K.World().WorldXRight() - K.World().WorldXLeft() > w.Right - w.Left))
        return w.XStep;
    const NumberFormat format{2, 0};
    const double chars = double(std::max(FormatReal(w.Left, format).trimmed().size(),
                                         FormatReal(w.Right, format).trimmed().size()));
    const double apart = (chars + 2) * K.CharWidth();
    const double clearOfZ = (chars / 2 + 4) * K.CharWidth() + 20;
    const WorldMap& m = K.World();
    const double pixelsPerUnit = (m.ViewRight() - m.ViewLeft()) / (m.WorldXRight() - m.WorldXLeft());
    return std::max(w.XStep, RoundStep(std::max(apart, clearOfZ) / 2 / pixelsPerUnit));
}

// step, doubled until the labels on every second tick stand a quarter of a
// line apart: a short area or a projector's letters would stack them.
double ZLabelStep(const Kernel& K, double step)
{
    const WorldMap& m = K.World();
    const double pixelsPerUnit = std::abs(double(m.ViewBottom() - m.ViewTop()) / (m.WorldYTop() - m.WorldYBottom()));
    if (!(pixelsPerUnit > 0) || !(step > 0))
        return step;
    while (2 * step * pixelsPerUnit < 1.25 * K.CharHeight())
        step *= 2;
    return step;
}

} // namespace

void DrawPictureAxes(const FrameDrawing& f)
{
    Kernel& K = f.K;
    const WorldWindow& w = f.run.View(f.view.fitted);
    // Dark grey labels vanish on a projector's screen: there they are light grey.
    const int labels = f.view.projector ? ColorLightGray : ColorDarkGray;
    const double eighth = f.P().ObjectLength / 8;
    if (!w.OneScale) {
        K.DrawXAxis(QString(), ColorDarkGray, labels, 0, 0, w.Left, w.Right, XStep(K, w), NumberFormat{2, 0});
        K.DrawYAxis(QString(), ColorDarkGray, labels, 0, 0, w.Bottom, w.Top, ZLabelStep(K, eighth), NumberFormat{1, 0});
        return;
    }
    // At one scale the window was widened to the area: the axes span what is
    // shown, and the z ticks, eighths of the object's length doubled as
    // needed, stay no closer than a quarter of the x ticks.
    const double xStep = AxisStep(K.World().WorldXRight() - K.World().WorldXLeft());
    double zStep = eighth;
    while (zStep < xStep / 4)
        zStep *= 2;
    K.DrawXAxis(QString(), ColorDarkGray, labels, 0, 0, K.World().WorldXLeft(), K.World().WorldXRight(), xStep, NumberFormat{2, 0});
    K.DrawYAxis(QString(), ColorDarkGray, labels, 0, 0, K.World().WorldYBottom(), K.World().WorldYTop(), ZLabelStep(K, zStep),
                NumberFormat{1, 0});
}

} // namespace lumorra
