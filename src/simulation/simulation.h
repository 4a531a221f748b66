#pragma once
// The light-delay simulation: texts and default answers, the parameter
// dialogue, the scene with its light rays, and the animation step with its two
// modes. It draws only through the kernel and knows nothing of the window.
//
// A run is a parameter set started with StartRun. Its frames are a function of
// their index (timeline.h): the window's step draws them one after the other
// at the chosen pace, the time controls and the renderer draw any of them.

#include "kernel/kernel.h"
#include "simulation/parameters.h"
#include "simulation/scene.h"
#include "simulation/timeline.h"
#include "simulation/ruler.h"
#include "simulation/views.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace lumorra {

constexpr int TextCount = 22;

// Entries of the text table.
namespace Entry {
constexpr int Title = 1;                 // first line of the about text
constexpr int InputCaption = 2;          // caption while the dialogue asks
constexpr int AskObject = 3;
constexpr int AskSimultaneous = 4;
constexpr int AskFlight = 5;
constexpr int AskRelativistic = 6;
constexpr int AskForward = 7;
constexpr int AskLength = 8;
constexpr int AskVelocity = 9;
constexpr int AskPosition = 10;
constexpr int AskRayCount = 11;
constexpr int AskPictureCount = 12;
constexpr int AskPause = 13;
constexpr int GenerationCaption = 14;    // caption of a forward run
constexpr int ReconstructionCaption = 15;
constexpr int RelativisticCaption = 16;  // appended to the caption
constexpr int ClassicalCaption = 17;
constexpr int ContinuousStatus = 18;     // left status panel while running continuously
constexpr int SingleStepStatus = 19;
constexpr int RelativisticHeader = 20;   // header line of the picture
constexpr int ClassicalHeader = 21;
constexpr int SimultaneousHeader = 22;
} // namespace Entry

// The prompt entry of each question of the dialogue.
int QuestionEntry(Question question);

class Simulation {
public:
    // Holds the kernel; texts and answers are filled by InitTexts.
    explicit Simulation(Kernel& kernel);

    Kernel& K;

    // ---- Texts and default answers ----------------------------------------------
    // TextTable[entry][language]; entries 1..22, language 0 is always empty.
    std::array<std::array<QString, 3>, TextCount + 1> TextTable;
    QString Text(int entry) const;        // entry in the current Language
    DialogueAnswers Answers;              // the next dialogue's defaults
    QString LanguageAnswer;
    // Fills the text table and the default answers, clears the animation flags,
    // and leaves Language 0 (no language chosen).
    void InitTexts();
    // Releases the texts at program end.
    void ShutDown();

    // ---- Parameter dialogue --------------------------------------------------------
    // "Start": asks the questions, then StartRun. A refused set raises
    // ParameterError; no run is then shown.
    void InputParameters();

    // ---- The run -------------------------------------------------------------------
    // Starts a run of p: its scene, then frames from the first on. Raises
    // ParameterError for a set that cannot run, and changes nothing then.
    void StartRun(const ParameterSet& p);
    // Derives and applies the scene of p (variables below, palette, colour
    // mode, world window, back colour) and puts the run at its first frame.
    // Checks everything before it changes anything.
    void PrepareScene(const ParameterSet& p);
    // x of the emission point of a point that is at (X, z) at time 0 (scene.h).
    double EmissionX(double X, double z) const;

    // The parameter set of the last run started; whether a run is shown now
    // (from a successful start until the next "Start").
    const ParameterSet& RunParameters() const { return parameters_; }
    bool RunShown() const { return runShown_; }
    const RunTimeline& Timeline() const { return timeline_; }

    // Scene variables of the run, written only by PrepareScene.
    int RowCount = 1, RayCount = 13, PictureCount = 100;
    double ObjectLength = 100, Velocity = 0.8, PhotoPosition = -15;
    bool Forward = true, PassBy = false, Relativistic = false, Simultaneous = true;
    double OneMinusVSquared = 0, PhotoTime = 0, RowSpacing = BlockDepth, CentreZ = 0;
    double SceneTop = 0, SceneBottom = 0;
    int TimeDirection = 1;
    double TimeStep = 0;
    QString PhotoTimeText, TimeText;
    PointTableType PointTable{};
    // The emission points of the other calculation (relativistic for a
    // classical run and the other way round), for the comparison outline.
    PointTableType OtherPointTable{};

    // The animation's state; only the simulation changes it.
    double SimTime() const { return simTime_; }
    bool AnimationRunning() const { return animationRunning_; }
    int PauseMs() const { return pauseMs_; }
    bool SingleStep() const { return singleStep_; }
    // The frame the next step draws, and the one drawn last (-1: none yet).
    std::int64_t FrameIndex() const { return frameIndex_; }
    std::int64_t ShownFrame() const { return frameIndex_ - 1; }

    // ---- Animation -----------------------------------------------------------------
    // One tick: a frame of a running animation, else the language prompt.
    // In continuous mode a frame falls due PauseMs after the previous one (the
    // first one PauseMs after the run's first tick); until then the tick takes
    // the keys pressed meanwhile and draws nothing. It never waits.
    void AnimationStep();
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
    bool PreviewVelocity(double velocity);

    // The finished picture also shows the other calculation's outline, dashed.
    bool CompareOutline() const { return compare_; }
    void SetCompareOutline(bool on);
    // The world window widened to fit the whole run (FittedWindow); off: the
    // standard window. A shown frame is drawn again in the new window.
    bool FitView() const { return fitView_; }
    void SetFitView(bool on);
    const WorldWindow& ShownWindow() const;
    // The views beyond the plan view (views.h); a shown frame is drawn again.
    const ExtraViews& Views() const { return views_; }
    void SetViews(const ExtraViews& views);
    // The ruler's reading of a drag between two pixels of the shown picture;
    // empty without a run or when the ends lie in different views.
    std::optional<RulerReading> RulerAt(QPoint from, QPoint to) const;
    // The scene of the run, as DeriveScene made it.
    const SceneGeometry& Scene() const { return scene_; }

    // Draws the whole frame for simTime: header, object at rest and in motion,
    // camera, and the mode's rays and outline. Keeps the caption status through
    // the clear. Returns true when it drew the finished picture.
    bool DrawFrame(double simTime);
    // Black box with a light-grey rim at the camera; leaves the pen solid and
    // 3 pixels wide and a black fill.
    void DrawCamera();
    int CameraScreenX = 0, CameraScreenY = 0;
    int SegmentStartX = 0, SegmentStartY = 0;
    // Reached points of the reconstruction, per row (index 0 unused); frame values.
    std::array<int, 3> FirstReached{}, LastReached{};

    // Mode drawing of one frame at SimTime; true when it drew the finished picture.
    bool ReconstructionFrame();
    bool GenerationFrame();
    // Yellow, or brown for light from at or beyond the camera plane in a head-on flight.
    int RayColor(const RayPoint& p) const;
    // Screen point of a world point (x, z).
    int ScreenX(double x) const { return K.WorldToScreenX(x); }
    int ScreenY(double z) const { return K.WorldToScreenY(z); }

    // ---- Picture contour -------------------------------------------------------------
    // Line from (SegmentStartX, SegmentStartY) to (x, y), split where it meets the
    // camera plane (world x 0): the part at or beyond it is ColorRed in a head-on
    // flight. Afterwards the segment start is (x, y).
    void DrawContourSegment(int x, int y, int colour);
    // The outline through the emission points 1..RayCount of one row.
    void DrawRowContour(int row);
    // The two edges between the rows of a block's picture.
    void DrawBlockJoins();
    // The axes of the finished picture through the camera, across the shown
    // world window; needs ObjectLength > 0.
    void DrawPictureAxes();
    // The other calculation's outline through its emission points, dashed, and
    // its name in the header (when CompareOutline is on).
    void DrawComparison();

    // ---- Start-up and language ---------------------------------------------------------
    // The about text: five lines joined by " & ", the first the German title.
    QString BuildInfoText() const;
    // Asks for the language while none is chosen and shows its information file.
    // Returns at once while the question dialog is open (ticks re-enter it) or
    // once a language is chosen.
    void LanguagePrompt();
    // Shows a text file as a page over the surface; the window shell provides it.
    std::function<void(const QString& fileName, int fontSize)> ShowTextFile;

private:
    // Maps the shown world window onto the drawing area less its margins.
    void ApplyWorldWindow();
    void GoToFrameIndex(std::int64_t k);
    // Before and after a frame's drawing: the map of a split area, and the
    // extra views that are on (views.cpp).
    void BeginExtraViews();
    void DrawExtraViews(bool finished);
    // A pace or mode key; true when it switched to single steps.
    bool HandleKey(int key);

    ParameterSet parameters_;
    RunTimeline timeline_;
    WorldWindow standardWindow_, fittedWindow_;
    bool fitView_ = false;
    bool compare_ = false;
    ExtraViews views_;
    SceneGeometry scene_;
    bool runShown_ = false;
    double simTime_ = 0;
    bool animationRunning_ = false;
    int pauseMs_ = 10;
    bool singleStep_ = false;
    std::int64_t frameIndex_ = 0;
    // Where the last continuous frame fell due; empty before a run's first
    // tick and after single steps, so that frame waits PauseMs in full.
    std::optional<Clock::TimePoint> paceMark_;
};

} // namespace lumorra
