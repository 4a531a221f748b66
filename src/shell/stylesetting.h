#pragma once
// The picture's style chosen last in the menu, kept in the user's settings
// (QSettings, "picture/style") for the next start; a start with --style uses
// its own without changing what is kept.

#include "picture/look.h"

namespace lumorra {

// Classic when nothing (or nothing readable) is kept.
PictureStyle RememberedStyle();
void RememberStyle(PictureStyle style);

} // namespace lumorra
