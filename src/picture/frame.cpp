// One frame of a prepared run: the header, the object at rest and in motion,
// the camera, then the drawing of the run's mode.

#include "picture/frame.h"

#include "model/scene.h"
#include "picture/comparison.h"
#include "picture/drawpieces.h"
#include "picture/framedrawing.h"
#include "picture/generation.h"
#include "picture/header.h"
#include "picture/reconstruction.h"

namespace lumorra {

namespace {

// The object at rest where it stands at the photo; its depth is always the
// uncontracted one.
void DrawObjectAtRest(const FrameDrawing& f)
{
    const ParameterSet& p = f.P();
    const SceneGeometry& s = f.S();
    const int top = f.ObjectTop(), bottom = f.ObjectBottom();
    f.K.SetLineWidth(1);
    f.K.SetLineStyle(LineStyle::DashDot);
    const int width = f.W(1);
    for (int i = 1; i <= p.RowCount; ++i) {
        const int x = f.ScreenX(s.PhotoPosition - BlockDepth * (i - 1));
        DrawWideLine(f.K, QPoint(x, top), QPoint(x, bottom), ColorDarkGray, width);
    }
    const int xLast = f.ScreenX(s.PhotoPosition - BlockDepth * (p.RowCount - 1));
    const int xFront = f.ScreenX(s.PhotoPosition);
    DrawWideLine(f.K, QPoint(xLast, top), QPoint(xFront, top), ColorDarkGray, width);
    DrawWideLine(f.K, QPoint(xLast, bottom), QPoint(xFront, bottom), ColorDarkGray, width);
}

// The moving object at the frame's time, with the pen as the camera left it.
void DrawMovingObject(const FrameDrawing& f)
{
    const ParameterSet& p = f.P();
    const SceneGeometry& s = f.S();
    const int top = f.ObjectTop(), bottom = f.ObjectBottom();
    const double front = f.Front();
    for (int i = 1; i <= p.RowCount; ++i) {
        const int x = f.ScreenX(front - (i - 1) * s.RowSpacing);
        f.K.DrawLine(x, top, x, bottom, ColorWhite);
    }
    const int xLast = f.ScreenX(front - (p.RowCount - 1) * s.RowSpacing);
    const int xFront = f.ScreenX(front);
    f.K.DrawLine(xLast, top, xFront, top, ColorWhite);
    f.K.DrawLine(xLast, bottom, xFront, bottom, ColorWhite);
}

// Clears all but rect and the header's rows, the plan view's drawing that
// reached beyond its part of the area.
void ClearOutside(Kernel& K, const QRect& rect)
{
    const int w = K.ScreenWidth(), h = K.ScreenHeight();
    K.SetLineStyle(LineStyle::Solid);
    K.SetLineWidth(1);
    K.SetFill(0, ColorWhite, ColorWhite);
    K.FillBar(0, 0, w, rect.top());
    K.FillBar(0, rect.top(), rect.left(), rect.height());
    K.FillBar(rect.left() + rect.width(), rect.top(), w - rect.left() - rect.width(), rect.height());
    K.FillBar(0, rect.top() + rect.height(), w, h - rect.top() - rect.height());
}

} // namespace

void ApplyView(Kernel& K, const PreparedRun& run, bool fitted)
{
    ApplyWindow(K, run.View(fitted));
}

void ApplyWindow(Kernel& K, const WorldWindow& window)
{
    K.SetViewport(ViewMargin, K.ScreenWidth() - ViewMargin, ViewMargin, K.ScreenHeight() - ViewMargin);
    const WorldWindow w = OneScaleWindow(window, K.World().ViewRight() - K.World().ViewLeft(), K.World().ViewBottom() - K.World().ViewTop());
    K.SetWorldWindow(w.Left, w.Right, w.Bottom, w.Top);
}

DrawnFrame DrawRunFrame(Kernel& K, const PreparedRun& run, double simTime, const FrameView& view)
{
    const FrameDrawing f{K, run, view, simTime, QPoint(K.WorldToScreenX(0), K.WorldToScreenY(0))};
    K.ClearGraphics();
    const bool ownPart = !view.planRect.isEmpty();
    if (!ownPart)
        DrawHeader(K, run, simTime, view.language);
    else
        K.SetTextAlign(AlignH::Right, AlignV::Bottom);   // as the header leaves it
    const bool compare = view.compare && f.Finished();
    if (compare)
        DrawComparisonOutline(f);
    DrawObjectAtRest(f);
    // Its solid 3-pixel pen draws the moving object too.
    DrawCamera(K, f.camera, run.Parameters().PassBy, view.scale);
    DrawMovingObject(f);

    K.SetLineWidth(1);
    K.SetFill(255, ColorYellow, ColorYellow);
    DrawnFrame drawn;
    drawn.finished = run.Parameters().Forward ? DrawGeneration(f) : DrawReconstruction(f, drawn);
    if (ownPart) {
        ClearOutside(K, view.planRect);
        DrawHeader(K, run, simTime, view.language);
    }
    if (compare)
        DrawComparisonName(f);
    return drawn;
}

} // namespace lumorra
