#pragma once
// Where the kernel's texts go: how a text stands against its anchor point,
// and the text cursor that WriteText and WriteTextLine move along. The
// kernel sets it; everyone else only reads it.

#include "kernel/canvas.h"

namespace lumorra {

class TextState {
public:
    AlignH HorizontalAlign() const { return alignH_; }
    AlignV VerticalAlign() const { return alignV_; }
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }

    void SetAlign(AlignH h, AlignV v)
    {
        alignH_ = h;
        alignV_ = v;
    }
    void SetCursor(int x, int y)
    {
        cursorX_ = x;
        cursorY_ = y;
    }

private:
    AlignH alignH_ = AlignH::Left;
    AlignV alignV_ = AlignV::Bottom;
    int cursorX_ = 0, cursorY_ = 0;
};

} // namespace lumorra
