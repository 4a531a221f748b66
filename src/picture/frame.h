#pragma once
// Drawing one frame of a prepared run: any time t of the run onto the
// kernel's surface, from the run alone. The frame keeps nothing: the same run
// at the same time and view draws the same pixels, whoever asks.

#include "kernel/kernel.h"
#include "model/preparedrun.h"

#include <QPoint>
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
};

struct DrawnFrame {
    bool finished = false;  // the finished picture was drawn
    // Backward runs: the first and last point of each row whose light has been
    // traced back to it (index 0 unused); a row none reached has first > last.
    std::array<int, 3> firstReached{}, lastReached{};
};

// Maps the view's world window of run onto K's drawing area less its margins,
// the fitted one at one scale for x and z (OneScaleWindow). Raises Error for
// a window of zero width or height.
void ApplyView(Kernel& K, const PreparedRun& run, bool fitted);

// Where the header's lines end: its right column (speed, calculation, and the
// simultaneity or comparison line) is four text rows deep.
inline int HeaderBottom(const Kernel& K) { return 4 * K.CharHeight(); }

// The whole frame at simTime, in the world window K has (ApplyView): header,
// the object at rest and in motion, the camera, and the mode's rays and
// outline. Clears the surface first (which empties the caption status).
DrawnFrame DrawRunFrame(Kernel& K, const PreparedRun& run, double simTime, const FrameView& view);

// Black box with a light-grey rim at camera, its opening towards the object,
// grown by scale; leaves the pen solid and 3 (scaled) pixels wide and a black fill.
void DrawCamera(Kernel& K, QPoint camera, bool passBy, double scale = 1.0);

// A line of the pen's style width pixels wide: the surface dashes only thin
// pens, so a wide dashed or dotted line is laid as thin ones side by side,
// their patterns in step. Leaves the pen 1 pixel wide.
void DrawWideLine(Kernel& K, QPoint from, QPoint to, int colour, int width);

// A piece of the picture's outline from `from` to `to`, split where it meets
// the camera plane (world x 0, on screen column cameraX): the part at or
// beyond it is ColorRed in a head-on flight. Returns `to`, where the next
// piece starts.
QPoint DrawContourSegment(Kernel& K, QPoint from, QPoint to, int colour, bool passBy, int cameraX);

} // namespace lumorra
