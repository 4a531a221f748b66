// The table of the corners, placed in the camera picture as the frames show it.

#include "render/cameratablefile.h"

#include "model/cameratable.h"
#include "simulation/offscreenrun.h"

namespace lumorra {

QString CameraTableText(const PreparedRun& run, Language language, QSize size, const PictureLook& look,
                        const std::optional<CameraPictureOptions>& picture)
{
    if (!picture)
        return CameraTableCsv(CameraCorners(run));
    // A kernel set up as the frames' one, for the letters the layout measures.
    OffscreenRun frames(run, language, size, look);
    const QRect area = CameraPictureArea(frames.K.ScreenWidth(), frames.K.ScreenHeight());
    return CameraTableCsv(CameraTableOf(frames.K, area, run, *picture));
}

} // namespace lumorra
