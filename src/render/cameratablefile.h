#pragma once
// The renderer's table of the object's corners at the photograph, with each
// corner's pixel in the camera picture of the frames it writes.

#include "kernel/language.h"
#include "model/preparedrun.h"
#include "picture/camerapicture.h"
#include "picture/look.h"

#include <QSize>
#include <QString>
#include <optional>

namespace lumorra {

// The table's text for run as frames of size in look show it: u and v only
// where the camera picture is drawn (picture set), else empty.
QString CameraTableText(const PreparedRun& run, Language language, QSize size, const PictureLook& look,
                        const std::optional<CameraPictureOptions>& picture);

} // namespace lumorra
