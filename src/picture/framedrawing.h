#pragma once
// One frame being drawn: the kernel it goes to, the run it belongs to, how it
// is shown and the time it shows, with the measures and strokes its parts
// share. Used by the parts of the frame (the modes, the outline, the axes and
// the comparison), not outside them.

#include "kernel/kernel.h"
#include "model/preparedrun.h"
#include "picture/frameview.h"
#include "picture/look.h"

#include <QPoint>

#include <vector>

namespace lumorra {

struct FrameDrawing {
    Kernel& K;
    const PreparedRun& run;
    const FrameView& view;
    double t;
    QPoint camera;

    const ParameterSet& P() const { return run.Parameters(); }
    const SceneGeometry& S() const { return run.Scene(); }
    const RayPoint& Point(int row, int k) const { return run.Points()[row][k]; }
    int ScreenX(double x) const { return K.WorldToScreenX(x); }
    int ScreenY(double z) const { return K.WorldToScreenY(z); }
    QPoint Screen(const RayPoint& p) const { return QPoint(ScreenX(p.Position.X), ScreenY(p.Position.Z)); }
    // The moving object's front (world x) at the frame's time.
    double Front() const { return (t + S().PhotoTime) * P().Velocity; }
    // The screen rows of the object's upper and lower edge.
    int ObjectTop() const { return ScreenY(S().CentreZ + P().ObjectLength / 2); }
    int ObjectBottom() const { return ScreenY(S().CentreZ - P().ObjectLength / 2); }
    // Whether the frame is the finished picture: forward the photo moment
    // (never with simultaneous emission), backward the emission of the last
    // row's first point, exactly.
    bool Finished() const;
    // Yellow, or brown for light from at or beyond the camera plane in a head-on flight.
    int RayColor(const RayPoint& p) const;
    // pixels grown by the view's scale.
    int W(int pixels) const { return ScaledPixels(pixels, view.scale); }
    // The picture's outline: 3 pixels, and in black and white 5, so that it
    // stands apart from the moving object's 3 pixels in the same ink; for a
    // projector 4, well above the rays.
    int OutlineWidth() const { return W(view.blackWhite ? 5 : view.projector ? 4 : 3); }
    // A ray's width: 1 pixel grown by the view, and for a projector at least 2,
    // but no more than a third of the least distance between neighbouring
    // emission points, so that the rays stay apart where they leave.
    int RayWidth() const;
    // A light ray in its colour: thin and solid on the screen, dotted (dashed
    // from beyond the camera plane) in black and white, RayWidth() wide.
    // Leaves the pen solid and 1 pixel wide.
    // A hidden ray (Hidden) is dark grey and dashed whatever its colour.
    void Ray(QPoint from, QPoint to, int colour, bool hidden = false) const;
    // Ray k of row from `from` to `to` in its colour, hidden or not, without
    // what lies within radius of the camera (one of RowThinning's).
    void FanRay(int row, int k, QPoint from, QPoint to, double radius) const;
    // For a projector, how near the camera each ray of row reaches (0: all
    // the way; see raythinning.h), so that the fan stays apart there; all 0
    // otherwise. Indexed by k - 1.
    std::vector<double> RowThinning(int row) const;
    // Whether the object itself hides point k of row from the camera, asked
    // only while the view shows visibility: false otherwise.
    bool Hidden(int row, int k) const;
    // A piece of the outline between two hidden points: dark grey, dashed, as
    // wide as the outline. Leaves the pen solid and OutlineWidth() wide.
    void HiddenOutline(QPoint from, QPoint to) const;
};

} // namespace lumorra
