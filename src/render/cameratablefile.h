#pragma once
// The renderer's table of the object's corners at the photograph, with each
// corner's pixel in the camera picture of the frames it writes.

#include "kernel/language.h"
#include "model/preparedrun.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QSize>
#include <QString>

namespace lumorra {

// How the frames are drawn, as far as the camera picture's place depends on it.
struct CameraTableFrames {
    QSize size;
    PictureLook look;
    ExtraViews views;
    bool compare = false;
    bool fitted = false;
};

// The table's text for run as frames drawn so show it: u and v only where
// the camera picture is drawn (views.camera), else empty.
QString CameraTableText(const PreparedRun& run, Language language, const CameraTableFrames& frames);

} // namespace lumorra
