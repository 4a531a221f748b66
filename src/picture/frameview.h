#pragma once
// How a frame of a run is shown, apart from the run itself, and what drawing
// it found out.

#include "kernel/language.h"

#include <QRect>

#include <array>

namespace lumorra {

// How the run is shown, apart from the run itself.
struct FrameView {
    bool compare = false;   // the finished picture also shows the other calculation's outline
    bool fitted = false;    // the fitted world window, else the standard one
    Language language = Language::German;  // of the header texts (none chosen: no header texts)
    bool blackWhite = false;  // ink on paper: the rays dotted, so that the outline stands apart
    bool projector = false;   // rays at least 2 pixels wide, the axes' labels bright
    double scale = 1.0;       // lines, dots and the camera grow by it (a projector's picture)
    // With other views on, the plan view's own part of the area: what it would
    // draw beyond is cleared, and the header written after it. Empty: the whole area.
    QRect planRect = {};
    bool visibility = false;  // the rays and outline the object hides of itself dim and dashed
    // A forward run's plan view builds up: its axes from the first frame, each
    // emission point marked as its light leaves (off: as the classic screen).
    bool buildUp = false;
};

struct DrawnFrame {
    bool finished = false;  // the finished picture was drawn
    // Backward runs: the first and last point of each row whose light has been
    // traced back to it (index 0 unused); a row none reached has first > last.
    std::array<int, 3> firstReached{}, lastReached{};
};

} // namespace lumorra
