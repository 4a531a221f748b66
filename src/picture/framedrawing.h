#pragma once
// Shared by the files that draw a frame (frame.cpp, generation.cpp,
// reconstruction.cpp, contour.cpp): one frame being drawn, with the run it
// belongs to and the time it shows. Not used outside them.

#include "picture/frame.h"
#include "picture/look.h"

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
    // Yellow, or brown for light from at or beyond the camera plane in a head-on flight.
    int RayColor(const RayPoint& p) const;
    // pixels grown by the view's scale.
    int W(int pixels) const { return ScaledPixels(pixels, view.scale); }
    // The picture's outline: 3 pixels, and in black and white 5, so that it
    // stands apart from the moving object's 3 pixels in the same ink.
    int OutlineWidth() const { return W(view.blackWhite ? 5 : 3); }
    // A light ray in its colour: thin and solid on the screen, dotted (dashed
    // from beyond the camera plane) in black and white, at least 2 pixels wide
    // for a projector. Leaves the pen solid and 1 pixel wide.
    void Ray(QPoint from, QPoint to, int colour) const;
    QPoint Segment(QPoint from, QPoint to, int colour) const
    {
        return DrawContourSegment(K, from, to, colour, P().PassBy, camera.x());
    }

    // The modes; true when they drew the finished picture.
    bool Generation();
    bool Reconstruction(DrawnFrame& drawn);

    // The outline through the emission points 1..RayCount of one row.
    void RowContour(int row) const;
    // The two edges between the rows of a block's picture.
    void BlockJoins() const;
    // The axes of the finished picture through the camera, across the shown window.
    void PictureAxes() const;
    // On paper the labels' boxes must not cut the outline: it is drawn once
    // more over them, in black and white only.
    void OutlineOverLabels() const;
    // The other calculation's outline, dashed, and its name in the header.
    void Comparison() const;
};

} // namespace lumorra
