#pragma once
// The camera picture linked to the plan view and the diagram: which point of
// the object a pixel of the run's own camera picture shows, which point of
// the plan view's outline lies under a pixel and where the photograph shows
// it, what the status bar says of such a point, and the marks that show it
// in the three views. The marks are drawn from the values given; nothing
// here keeps them.

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "kernel/worldmap.h"
#include "model/camerapoint.h"
#include "model/preparedrun.h"
#include "picture/camerapicture.h"
#include "picture/spacetime.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace lumorra {

// The camera picture as a frame of run shows it.
struct ShownCamera {
    const PreparedRun& run;
    QRect area;                     // where the camera picture is drawn
    CameraPictureOptions options;
    double t = 0;                   // the frame's time
};

struct CameraPointing {
    CameraPoint point;
    std::optional<QPoint> pixel;    // where the run's own picture shows it; empty outside that picture
};

// The point of the object that the run's own camera picture shows at the
// surface pixel at; empty where that pixel lies outside the picture or shows
// no point of the object.
std::optional<CameraPointing> PointInCameraPicture(Kernel& K, const ShownCamera& shown, QPoint at);

// The point of the plan view's outline (drawn through plan as at the frame's
// time) within a few pixels of at, and where the photograph shows it: the
// outline's points are where the light that reaches the camera at the
// photograph left. Empty where no outline is near.
std::optional<CameraPointing> PointOnOutline(Kernel& K, const ShownCamera& shown, const WorldMap& plan, QPoint at);

// The status bar's line of a point: its rest coordinates, its emission
// time, D and the angle, in language (German, else English).
QString CameraPointText(const CameraPoint& point, Language language);

// Marks the point: a cross in the camera picture (at its pixel), its light's
// way to the camera in the plan view (within planArea as well as plan's
// viewport) and its emission event in the diagram (split, while the diagram
// is on). Each mark stays inside its own view; the pen is left solid and 1 wide.
void DrawCameraPointing(Kernel& K, const CameraPointing& pointing, const WorldMap& plan, const QRect& planArea,
                        const std::optional<SplitLayout>& split);

} // namespace lumorra
