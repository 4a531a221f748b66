#pragma once
// Text-page state: a page is on the surface, and InfoText is parked meanwhile.

#include <QString>

namespace lumorra {

struct TextPageState {
    bool TextPageShown = false;
    QString SavedInfoText;
};

} // namespace lumorra
