// The question dialog's layout.

#include "shell/dialoglayout.h"

#include <algorithm>

namespace lumorra {

DialogLayout LayoutDialog(int promptWidth, int answerLength, int editWidthNow)
{
    constexpr int OKWidth = 81;
    constexpr int EscWidth = 89;
    constexpr int Margin = 70;  // room left and right of the widest part

    DialogLayout layout{};
    layout.dialogWidth = 344;
    const int aw = answerLength * 15;
    if (layout.dialogWidth - Margin < promptWidth)
        layout.dialogWidth = promptWidth + Margin;

    // The provisional width only widens the dialog; the edit box itself gets
    // max(aw, 150) below.
    int provisional = editWidthNow;
    if (aw + Margin > provisional)
        provisional = aw + Margin;
    else if (3 * aw < provisional)
        provisional = 3 * aw;
    if (provisional + Margin > layout.dialogWidth)
        layout.dialogWidth = provisional + Margin;

    // Three equal gaps around the two buttons; the last takes the remainder.
    layout.okLeft = (layout.dialogWidth - OKWidth - EscWidth) / 3;
    layout.escLeft = 2 * layout.okLeft + OKWidth;

    layout.editWidth = std::max(aw, 150);
    layout.editLeft = (layout.dialogWidth - layout.editWidth) / 2;

    layout.labelWidth = promptWidth;
    layout.labelLeft = (layout.dialogWidth - promptWidth) / 2;
    return layout;
}

} // namespace lumorra
