#pragma once
// Where the question dialog puts its parts for one question: the dialog
// widens for a long prompt or answer, the two buttons share the width in
// three equal gaps, and the edit box is centred.

namespace lumorra {

// All in pixels.
struct DialogLayout {
    int dialogWidth;    // outer width of the dialog
    int editWidth;      // width of the edit box; the next question starts from it
    int editLeft;
    int okLeft;
    int escLeft;
    int labelWidth;
    int labelLeft;
};

// The layout for a prompt promptWidth pixels wide and an answer of
// answerLength characters, the edit box being editWidthNow wide.
DialogLayout LayoutDialog(int promptWidth, int answerLength, int editWidthNow);

} // namespace lumorra
