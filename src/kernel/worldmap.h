#pragma once
// A map of world coordinates onto pixels: a viewport in pixels, a world
// window in reals, the scales between them, and the pen point of MoveTo and
// LineTo. The kernel draws through one (Kernel::World); a picture may lay out
// others (the plan view's and the space-time diagram's of a split area) and
// hand them to the kernel (Kernel::SetWorldMap).

namespace lumorra {

class WorldMap {
public:
    int PenX() const { return penX_; }
    int PenY() const { return penY_; }
    void MoveTo(int x, int y);

    int ViewLeft() const { return viewLeft_; }
    int ViewRight() const { return viewRight_; }
    int ViewTop() const { return viewTop_; }
    int ViewBottom() const { return viewBottom_; }
    double WorldXLeft() const { return worldXLeft_; }
    double WorldXRight() const { return worldXRight_; }
    double WorldYBottom() const { return worldYBottom_; }
    double WorldYTop() const { return worldYTop_; }
    // Pixels per world unit, as SetWorldWindow found them; 0 before it.
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }

    // The window's scales stay as they are until SetWorldWindow.
    void SetViewport(int left, int right, int top, int bottom);
    // Scales from the viewport in force now. Raises Error for bounds that are
    // not finite, a window of zero width or height, or scales beyond a double.
    void SetWorldWindow(double worldLeft, double worldRight, double worldBottom, double worldTop);

    // World y grows upwards, screen y downwards: the y map flips it. A pixel
    // too far away (or not a number) goes to the far right / far bottom.
    int WorldToScreenX(double x) const;
    int WorldToScreenY(double y) const;
    // Raises Error while no world window is set.
    double ScreenToWorldX(int sx) const;

private:
    int penX_ = 0, penY_ = 0;
    int viewLeft_ = 0, viewRight_ = 0, viewTop_ = 0, viewBottom_ = 0;
    double worldXLeft_ = 0, worldXRight_ = 0, worldYBottom_ = 0, worldYTop_ = 0;
    double scaleX_ = 0, scaleY_ = 0;
};

} // namespace lumorra
