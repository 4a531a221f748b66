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
    // A kernel set up as the frames' one, for the letters the layout measures.
    OffscreenRun frames(run, o.language, QSize(o.width, o.height), o.look);
    const QRect area = CameraPictureArea(frames.K.ScreenWidth(), frames.K.ScreenHeight());
    return CameraTableCsv(CameraTableOf(frames.K, area, run, {o.compare, o.views.doppler}));
}

} // namespace lumorra
