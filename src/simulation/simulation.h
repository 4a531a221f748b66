#pragma once
// The light-delay simulation: the dialogue (dialogue.h), the run started
// last, its pace and views, and the animation step with its two modes. It
// draws only through the kernel and knows nothing of the window.
//
// A run is a parameter set started with StartRun. Its frames are a function of
// their index (timeline.h): the window's step draws them one after the other
// at the chosen pace, the time controls and the renderer draw any of them.

#include "dialogue/dialogue.h"
#include "kernel/clock.h"
#include "kernel/kernel.h"
#include "kernel/programcontext.h"
#include "model/parameters.h"
#include "model/preparedrun.h"
#include "model/scene.h"
#include "model/timeline.h"
#include "picture/extraviews.h"
#include "picture/camerapicturecache.h"
#include "picture/camerapointing.h"
#include "picture/look.h"
#include "picture/ruler.h"
#include "picture/spacetime.h"
#include "picture/views.h"
#include "simulation/pace.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace lumorra {

class Simulation {
public:
    // Holds the kernel; texts and answers are filled by InitTexts.
    explicit Simulation(Kernel& kernel) : K(kernel), dialogue_(kernel) {}

    Kernel& K;

    // ---- The dialogue -------------------------------------------------------------
    // Texts, answers and the language prompt (dialogue.h).
    lumorra::Dialogue& Dialogue() { return dialogue_; }
    const lumorra::Dialogue& Dialogue() const { return dialogue_; }
    // The start-up's state: the dialogue's texts and default answers, no
    // language chosen, no animation, continuous running.
    void InitTexts();

    // ---- Parameter dialogue --------------------------------------------------------
    // "Start": asks the questions, then StartRunFromAnswers. A refused set
    // raises ParameterError; no run is then shown.
    void InputParameters();
    // The one way a run starts from answers, for the questions of "Start",
    // the parameter form and the command line's start: the answers become the
    // next dialogue's defaults (also when refused), are read and checked, and
    // the run starts at its first frame, drawn at once in single steps (which
    // would otherwise wait for a key). Raises AnswerError for a number that does
    // not read and ParameterError (in the kernel's language) for a set that
    // cannot run; the run shown before then stays.
    void StartRunFromAnswers(const DialogueAnswers& answers);

    // ---- The run -------------------------------------------------------------------
    // Starts a run of p: prepares it, then frames from the first on. Raises
    // ParameterError for a set that cannot run, and changes nothing then.
    void StartRun(const ParameterSet& p);
    // Starts a prepared run: applies it (palette, world window, back colour)
    // and puts it at its first frame. The colour mode stays as the user chose
    // it: in black and white (ColorMode 0) the run is drawn for printing.
    void StartRun(PreparedRun run);
    // After the colour mode has changed: the palette of the new mode, and the
    // shown frame drawn again in it.
    void ColourModeChanged();

    // Whether a run was started; the run started last (only while HasRun).
    bool HasRun() const { return run_ != nullptr; }
    const PreparedRun& Run() const { return *run_; }
    // The same run, for a reader that may outlive the next start (an export thread).
    std::shared_ptr<const PreparedRun> SharedRun() const { return run_; }
    // The parameter set and the timeline (of the view shown) of the last run started; the
    // defaults and an empty timeline before any.
    const ParameterSet& RunParameters() const;
    const RunTimeline& Timeline() const;
    // Whether a run is shown now (from a successful start until the next "Start").
    bool RunShown() const { return runShown_; }

    // The animation's state; only the simulation changes it.
    double SimTime() const { return simTime_; }
    bool AnimationRunning() const { return animationRunning_; }
    int PauseMs() const { return pace_.PauseMs(); }
    bool SingleStep() const { return pace_.SingleStep(); }
    // The frame the next step draws, and the one drawn last (-1: none yet).
    std::int64_t FrameIndex() const { return frameIndex_; }
    std::int64_t ShownFrame() const { return frameIndex_ - 1; }

    // ---- Animation -----------------------------------------------------------------
    // One tick: a frame of a running animation when one falls due (pace.h),
    // and the caption and status of the run; says what it changed. With no
    // run and no language chosen it reports the language prompt due, for the
    // window to show after the tick. It never waits and never asks.
    StepReport AnimationStep();
    // When the next continuous frame falls due; empty when no frame waits for
    // time (no run, single steps, or the run has ended).
    std::optional<Clock::TimePoint> NextFrameDue() const;
    // Single steps on or off, as the key "e" switches them.
    void SetSingleStep(bool on);
    // Draws frame k of the run now (k is kept within the run) and goes on from
    // there: the next step draws frame k + 1. Returns true when it was the
    // finished picture, which ends the animation.
    bool ShowFrame(std::int64_t k);

    // ---- Time controls and views ------------------------------------------------------
    // They act while a run is shown (running, in single steps or finished) and
    // draw at once the very frame the run draws at that time; elsewhere they do
    // nothing. Back and forward switch to single steps.
    void StepBack();
    void StepForward();
    void GoToFirstFrame();
    void GoToLastFrame();       // nothing for a run without a last frame
    // Frame k, chosen on the time slider or stepped to; switches to single steps.
    void ScrubTo(std::int64_t k);
    // The frame on the surface drawn again (after a change of view).
    void RedrawShownFrame();
    // Once the run has ended: the same run at another velocity, drawn at once
    // as its finished picture (the live preview of the parameter form). False,
    // changing nothing, while a run animates or when that set cannot run.
    // keepScale: drawn in the world window shown now (while the slider is
    // held, so that shapes can be compared); otherwise in the run's own view.
    bool PreviewVelocity(double velocity, bool keepScale = false);

    // The finished picture also shows the other calculation's outline, dashed.
    bool CompareOutline() const { return compare_; }
    void SetCompareOutline(bool on);
    // The world window widened to fit the whole run (FittedWindow); off: the
    // standard window. Each has its own timeline (PreparedRun::Timeline): the
    // shown frame becomes the new timeline's first frame at or past the time
    // shown, drawn at once in the new window.
    bool FitView() const { return fitView_; }
    void SetFitView(bool on);
    // The run's window of the view shown; a fitted one is widened further to
    // the shape of the area it is drawn on (OneScaleWindow).
    const WorldWindow& ShownWindow() const;
    // The views beyond the plan view (views.h); a shown frame is drawn again.
    const ExtraViews& Views() const { return views_; }
    void SetViews(const ExtraViews& views);
    // Drawn for a projector (look.h): lines and letters grown with the
    // drawing area's height, rays at least 2 pixels wide, bright axis labels.
    // A shown frame is drawn again.
    bool Projector() const { return projector_; }
    // The scale a frame grows its lines, dots and letters by on the current surface (PictureScale).
    double FrameScale() const { return PictureScale(projector_, K.ScreenHeight(), K.PixelRatio()); }
    void SetProjector(bool on);
    // The picture's style (look.h): classic, or today's smooth lines and sans
    // letters in muted colours on a dark page (modern) or on white (light).
    // Black and white stands over it. A shown frame is drawn again.
    PictureStyle Style() const { return style_; }
    void SetStyle(PictureStyle style);
    // Where the frame drawn last put the views (extraviews.h); empty with every view off.
    const std::optional<ViewsPlacement>& Placement() const { return placed_; }
    // What the object hides of itself drawn dim and dashed (look.h); a shown
    // frame is drawn again.
    bool Visibility() const { return visibility_; }
    void SetVisibility(bool on);
    // The ruler's reading of a drag between two pixels of the shown picture;
    // empty without a run or when the ends lie in different views.
    std::optional<RulerReading> RulerAt(QPoint from, QPoint to) const;
    // The ruler on the picture, from one pixel of it to another: drawn on
    // every frame with its reading until a new run starts (or ClearRuler); a
    // frame that stands is drawn again at once.
    void SetRuler(QPoint from, QPoint to);
    void ClearRuler();
    bool RulerShown() const { return ruler_.has_value(); }
    // The mouse on a pixel of the shown picture while the camera picture is
    // on (camerapointing.h): a point of the run's own camera picture, or of
    // the plan view's outline. Its marks are drawn on every frame until the
    // pointer leaves (at empty) or a new run starts; a frame that stands is
    // drawn again at once. Returns the status bar's line of the point, empty
    // where the pixel shows none.
    QString PointAt(std::optional<QPoint> at);
    // The scene of the run, as DeriveScene made it.
    const SceneGeometry& Scene() const { return run_->Scene(); }

    // Draws the whole frame of the run for simTime (frame.h) in the shown view.
    // Keeps the caption status through the clear. Returns true when it drew
    // the finished picture.
    bool DrawFrame(double simTime);

private:
    QString Text(int entry) const { return dialogue_.Text(entry); }
    void GoToFrameIndex(std::int64_t k);
    // The colour table of a run: the built-in palette, or ink and paper in black and white.
    void ApplyPalette();
    // Before and after a frame's drawing: the views' places and the plan
    // view's map in its own, and the extra views that are on.
    void BeginExtraViews();
    void DrawExtraViews(bool finished);
    // Maps the shown window (ShownWindow) onto the drawing area.
    void MapShownWindow();
    // The camera picture's part of the drawing area, and the plan view's, as the frame drawn last laid them out.
    QRect CameraArea() const;
    QRect PlanArea() const;
    // What the pixel at points at in the frame of time t; empty with the camera picture off.
    std::optional<CameraPointing> PointingAt(QPoint at, double t) const;

    lumorra::Dialogue dialogue_;
    std::shared_ptr<const PreparedRun> run_;
    bool fitView_ = false;
    // The window, and the split with the diagram, kept while the form's
    // velocity slider is held (PreviewVelocity).
    std::optional<WorldWindow> heldView_;
    std::optional<SplitLayout> heldSplit_;
    bool compare_ = false;
    ExtraViews views_;
    // Where the frame drawn last put the views; empty with every view off.
    std::optional<ViewsPlacement> placed_;
    std::optional<std::pair<QPoint, QPoint>> ruler_;
    bool projector_ = false;
    bool visibility_ = false;
    PictureStyle style_ = PictureStyle::Classic;
    std::optional<QPoint> pointer_;   // where the mouse points while the camera picture is on
    // The camera picture's pictures kept from frame to frame: the one at rest
    // is cast once for as long as the run, its size and its camera stay.
    CameraPictureCache cameraCache_;
    bool runShown_ = false;
    double simTime_ = 0;
    bool animationRunning_ = false;
    Pace pace_;
    std::int64_t frameIndex_ = 0;
};

} // namespace lumorra
