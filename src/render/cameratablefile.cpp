// The table of the corners, placed in the camera picture as the frames show it.

#include "render/cameratablefile.h"

#include "model/cameratable.h"
#include "picture/camerapicture.h"
#include "simulation/offscreenrun.h"

#include <QRect>

namespace lumorra {

QString CameraTableText(const PreparedRun& run, Language language, const CameraTableFrames& f)
{
    if (!f.views.camera)
        return CameraTableCsv(CameraCorners(run));
    // The run's last frame drawn as the frames draw it: the camera picture's
    // rectangle is where that frame's layout put it.
    OffscreenRun frames(run, language, f.size, f.look);
    frames.Sim.SetCompareOutline(f.compare);
    frames.Sim.SetFitView(f.fitted);
    frames.Sim.SetViews(f.views);
    QRect area;
    if (const auto count = frames.FrameCount(); count && *count > 0) {
        frames.Draw(*count - 1);
        if (frames.Sim.Placement())
            area = frames.Sim.Placement()->rects.camera;
    }
    return CameraTableCsv(CameraTableOf(frames.K, area, run, {f.compare, f.views.doppler}));
}

} // namespace lumorra
