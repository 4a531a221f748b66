// The table of the corners, placed in the camera picture as the frames show it.

#include "render/cameratablefile.h"

#include "model/cameratable.h"
#include "picture/camerapicture.h"
#include "simulation/offscreenrun.h"

namespace lumorra {

QString CameraTableText(const ParameterSet& p, const RenderOptions& o)
{
    const PreparedRun run = RequireRun(p, o.language);
    if (!o.views.camera)
        return CameraTableCsv(CameraCorners(run));
    // The run's last frame drawn as the frames draw it: the camera picture's
    // rectangle is where that frame's layout put it.
    OffscreenRun frames(run, o.language, QSize(o.width, o.height), o.look);
    frames.Sim.SetCompareOutline(o.compare);
    frames.Sim.SetFitView(o.fit);
    frames.Sim.SetViews(o.views);
    QRect area;
    if (const auto last = frames.FrameCount(); last && *last > 0) {
        frames.Draw(*last - 1);
        if (frames.Sim.Placement())
            area = frames.Sim.Placement()->rects.camera;
    }
    return CameraTableCsv(CameraTableOf(frames.K, area, run, {o.compare, o.views.doppler}));
}

} // namespace lumorra
