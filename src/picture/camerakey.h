#pragma once
// The key below the camera picture: the faces' colours by name, or with
// Doppler colours a colour bar that names D.

#include "kernel/kernel.h"
#include "model/dopplercolours.h"

#include <QRect>

namespace lumorra {

// The height the key takes below the panels.
int CameraKeyHeight(const Kernel& K);
// Each face's swatch and name; plate: the stick's two sides only.
void DrawFaceKey(Kernel& K, const QRect& area, bool plate);
// D from a quarter to 4 in the colours the picture gives it; without the
// colour-matching functions, the reason in words.
void DrawDopplerBar(Kernel& K, const QRect& area, const DopplerColours& table);

} // namespace lumorra
