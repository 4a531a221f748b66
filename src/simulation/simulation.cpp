// The light-delay simulation: starting a run, one tick of the animation
// (caption, status, pace, keys), the whole frame for a SimTime, the time
// controls, the views of a shown run and the questions of "Start".

#include "simulation/simulation.h"

#include "kernel/stateguard.h"
#include "model/texts.h"
#include "picture/camerapicture.h"
#include "picture/camerapointing.h"
#include "picture/extraviews.h"
#include "picture/frame.h"
#include "picture/look.h"
#include "picture/projectorletters.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace lumorra {
namespace {

// For a projector the letters and the axes grow with the lines, for one frame
// only (a StateGuard puts them back: the window's font is what the rest of the
// program writes in, and an error in the frame must not leave it grown). The
// surface of a scaled screen grows its letters itself (its points have more
// pixels), so they grow here only by what the projector adds; for a projector
// its capitals are at least a 50th of the area's height.
void GrowLetters(Kernel& k, double scale, bool projector)
{
    if (scale == 1.0 && !projector)
        return;
    if (!k.Surface())
        return;
    const CanvasFont& font = k.Surface()->font;
    k.SetFontSize(projector ? ProjectorLetterSize(font, k.PixelRatio(), scale, k.ScreenHeight())
                            : ScaledPixels(font.size, scale / k.PixelRatio()));
    k.SetLineScale(scale);
}

} // namespace

void Simulation::StartRun(const ParameterSet& p)
{
    StartRun(RequireRun(p, K.Language()));
}

void Simulation::StartRun(PreparedRun run)
{
    run_ = std::make_shared<const PreparedRun>(std::move(run));
    ruler_.reset();
    pointer_.reset();
    heldView_.reset();
    heldSplit_.reset();
    pace_.StartRun(run_->Parameters().PauseMs);
    ApplyPalette();
    ApplyView(K, *run_, fitView_);
    GoToFrameIndex(0);
    K.SetBackColor(ColorBlack);
    animationRunning_ = true;
    runShown_ = true;
}

void Simulation::ApplyPalette()
{
    K.InitPalette();
    if (K.ColorMode() == 0)
        K.InitPrintPalette();
    else if (style_ != PictureStyle::Classic)
        K.InitTodayPalette(style_ == PictureStyle::Light);
}

void Simulation::SetStyle(PictureStyle style)
{
    style_ = style;
    if (!run_)
        return;
    ApplyPalette();
    K.SetBackColor(ColorBlack);
    RedrawShownFrame();
}

void Simulation::ColourModeChanged()
{
    if (!run_)
        return;
    ApplyPalette();
    K.SetBackColor(ColorBlack);
    RedrawShownFrame();
}

void Simulation::SetProjector(bool on)
{
    projector_ = on;
    // The plan view's own map, in case it no longer has a part of its own.
    if (runShown_)
        MapShownWindow();
    RedrawShownFrame();
}

void Simulation::SetVisibility(bool on)
{
    visibility_ = on;
    RedrawShownFrame();
}

const ParameterSet& Simulation::RunParameters() const
{
    static const ParameterSet none;
    return run_ ? run_->Parameters() : none;
}

const RunTimeline& Simulation::Timeline() const
{
    static const RunTimeline none;
    return run_ ? run_->Timeline(fitView_) : none;
}

const WorldWindow& Simulation::ShownWindow() const
{
    static const WorldWindow none;
    if (heldView_)
        return *heldView_;
    return run_ ? run_->View(fitView_) : none;
}

void Simulation::GoToFrameIndex(std::int64_t k)
{
    frameIndex_ = k;
    simTime_ = Timeline().FrameTime(k);
    // The frame after a jump waits its full pause.
    pace_.Restart();
}

void Simulation::SetSingleStep(bool on)
{
    pace_.SetSingleStep(on);
}

std::optional<Clock::TimePoint> Simulation::NextFrameDue() const
{
    if (!animationRunning_)
        return std::nullopt;
    return pace_.NextDue(K.Time().Now());
}

StepReport Simulation::AnimationStep()
{
    StepReport report;
    if (!animationRunning_) {
        report.promptDue = dialogue_.LanguagePromptDue();
        return report;
    }
    const QString captionBefore = K.Program().Status.Caption(), leftBefore = K.Program().Status.Left();
    const int keysBefore = K.Keys().Count();

    const ParameterSet& p = run_->Parameters();
    K.Program().Status.SetCaption(Text(p.Forward ? Entry::GenerationCaption : Entry::ReconstructionCaption) +
                        Text(p.Relativistic ? Entry::RelativisticCaption : Entry::ClassicalCaption));
    const Pace::Verdict verdict = pace_.Tick(K);
    // Also a run started in single steps says how it goes on.
    K.Program().Status.SetLeft(Text(pace_.SingleStep() ? Entry::SingleStepStatus : Entry::ContinuousStatus));
    if (verdict.frameDue) {
        ShowFrame(frameIndex_);
        report.frameDrawn = true;
    }

    report.keysTaken = K.Keys().Count() != keysBefore;
    report.statusChanged = K.Program().Status.Caption() != captionBefore || K.Program().Status.Left() != leftBefore;
    return report;
}

bool Simulation::ShowFrame(std::int64_t k)
{
    if (k < 0)
        k = 0;
    if (const auto last = Timeline().LastFrame(); last && k > *last)
        k = *last;
    const bool finished = DrawFrame(Timeline().FrameTime(k));
    frameIndex_ = k + 1;
    simTime_ = Timeline().FrameTime(frameIndex_);
    animationRunning_ = !finished;
    if (finished)
        K.Program().Status.SetLeft(QString());
    return finished;
}

bool Simulation::DrawFrame(double simTime)
{
    simTime_ = simTime;
    if (!run_)
        return false;
    // Clearing empties the caption status; the frame keeps the run's own, or
    // the caption would never say which run is animating.
    const QString caption = K.Program().Status.Caption();
    FrameView view;
    view.compare = compare_;
    view.fitted = fitView_;
    view.language = K.Language();
    view.blackWhite = K.ColorMode() == 0;
    view.projector = projector_;
    view.visibility = visibility_;
    // The classic screen's forward run stays as it was.
    view.buildUp = projector_ || style_ != PictureStyle::Classic;
    view.scale = FrameScale();
    const StateGuard kept(K, StateGuard::Letters);
    // Black and white is printed exactly, whatever the style.
    K.SetSmooth(style_ != PictureStyle::Classic && K.ColorMode() != 0);
    GrowLetters(K, view.scale, projector_);
    BeginExtraViews();
    if (placed_)
        view.planRect = placed_->rects.plan;
    const DrawnFrame drawn = DrawRunFrame(K, *run_, simTime, view);
    DrawExtraViews(drawn.finished);
    if (ruler_)
        if (const auto reading = RulerAt(ruler_->first, ruler_->second))
            DrawRuler(K, ruler_->first, ruler_->second, RulerText(*reading, K.Language()));
    if (pointer_)
        if (const std::optional<CameraPointing> pointing = PointingAt(*pointer_, simTime))
            DrawCameraPointing(K, *pointing, K.World(), PlanArea(), placed_ ? placed_->split : std::nullopt);
    K.Program().Status.SetCaption(caption);
    return drawn.finished;
}

void Simulation::ScrubTo(std::int64_t k)
{
    if (!runShown_)
        return;
    SetSingleStep(true);
    K.Program().Status.SetLeft(Text(Entry::SingleStepStatus));
    ShowFrame(k);
}

void Simulation::StepBack()
{
    ScrubTo(ShownFrame() - 1);
}

void Simulation::StepForward()
{
    ScrubTo(ShownFrame() + 1);
}

void Simulation::GoToFirstFrame()
{
    if (!runShown_)
        return;
    ShowFrame(0);
    pace_.Restart();
}

void Simulation::GoToLastFrame()
{
    if (!runShown_)
        return;
    if (const auto last = Timeline().LastFrame())
        ShowFrame(*last);
}

void Simulation::RedrawShownFrame()
{
    if (runShown_ && ShownFrame() >= 0)
        ShowFrame(ShownFrame());
}

bool Simulation::PreviewVelocity(double velocity, bool keepScale)
{
    if (!runShown_ || animationRunning_ || !Timeline().LastFrame())
        return false;
    ParameterSet p = run_->Parameters();
    p.Velocity = velocity;
    p.VelocityText = QString::number(velocity, 'g', 15);
    auto prepared = PrepareRun(p, K.Language());
    PreparedRun* run = std::get_if<PreparedRun>(&prepared);
    if (run == nullptr || !run->Timeline(fitView_).LastFrame())
        return false;
    // Not a new start: the palette, the pace and the ended state stay; only
    // the run and its view change, and its finished picture is drawn.
    if (!keepScale) {
        heldView_.reset();
        heldSplit_.reset();
    } else if (!heldView_) {
        heldSplit_ = placed_ ? placed_->split : std::nullopt;
        heldView_ = ShownWindow();
    }
    run_ = std::make_shared<const PreparedRun>(std::move(*run));
    MapShownWindow();
    ShowFrame(*Timeline().LastFrame());
    return true;
}

void Simulation::SetCompareOutline(bool on)
{
    compare_ = on;
    RedrawShownFrame();
}

void Simulation::MapShownWindow()
{
    ApplyWindow(K, ShownWindow());
}

void Simulation::SetFitView(bool on)
{
    const RunTimeline before = Timeline();
    fitView_ = on;
    heldView_.reset();
    heldSplit_.reset();
    if (!runShown_)
        return;
    ApplyView(K, *run_, fitView_);
    // The other view may run on another timeline: the run goes on from the
    // time shown, at the first of its frames at or past that time.
    if (ShownFrame() < 0)
        simTime_ = Timeline().FrameTime(frameIndex_);
    else if (Timeline() != before)
        ShowFrame(Timeline().FrameAt(before.FrameTime(ShownFrame())));
    else
        RedrawShownFrame();
}

void Simulation::SetViews(const ExtraViews& views)
{
    views_ = views;
    if (!runShown_)
        return;
    // The plan view's own map, in case the diagram no longer splits the area.
    MapShownWindow();
    RedrawShownFrame();
}

std::optional<RulerReading> Simulation::RulerAt(QPoint from, QPoint to) const
{
    if (!runShown_)
        return std::nullopt;
    return ReadRuler(from, to, K.World(), placed_ ? placed_->split : std::nullopt);
}

void Simulation::SetRuler(QPoint from, QPoint to)
{
    ruler_ = std::make_pair(from, to);
    // A running animation shows it with its next frame.
    if (!animationRunning_ || SingleStep())
        RedrawShownFrame();
}

void Simulation::ClearRuler()
{
    ruler_.reset();
    if (!animationRunning_ || SingleStep())
        RedrawShownFrame();
}

QRect Simulation::CameraArea() const
{
    return placed_ ? placed_->rects.camera : QRect();
}

QRect Simulation::PlanArea() const
{
    // The plan view's own part of the area, where the views share it.
    return placed_ ? placed_->rects.plan : QRect(0, 0, K.ScreenWidth(), K.ScreenHeight());
}

std::optional<CameraPointing> Simulation::PointingAt(QPoint at, double t) const
{
    if (!runShown_ || !views_.camera)
        return std::nullopt;
    const ShownCamera shown{*run_, CameraArea(), {compare_, views_.doppler}, t};
    if (const std::optional<CameraPointing> seen = PointInCameraPicture(K, shown, at))
        return seen;
    // The camera picture stands over whatever lies below it.
    if (!PlanArea().contains(at))
        return std::nullopt;
    return PointOnOutline(K, shown, K.World(), at);
}

QString Simulation::PointAt(std::optional<QPoint> at)
{
    if (!runShown_ || !views_.camera) {
        pointer_.reset();
        return QString();
    }
    const double t = ShownFrame() >= 0 ? Timeline().FrameTime(ShownFrame()) : simTime_;
    const std::optional<CameraPointing> pointing = at ? PointingAt(*at, t) : std::nullopt;
    // Only a change of marks draws the frame again; a running animation shows them with its next frame.
    const bool marked = pointer_ && PointingAt(*pointer_, t);
    pointer_ = pointing ? at : std::nullopt;
    if ((marked || pointing) && (!animationRunning_ || SingleStep()))
        RedrawShownFrame();
    return pointing ? CameraPointText(pointing->point, K.Language()) : QString();
}

void Simulation::BeginExtraViews()
{
    placed_.reset();
    if (run_)
        placed_ = PlaceViews(K, *run_, views_, ShownWindow(), {fitView_, compare_, FrameScale(), projector_, visibility_});
    // While the velocity slider is held the diagram keeps its scales too.
    if (placed_ && placed_->split && heldSplit_) {
        placed_->split = heldSplit_;
        placed_->plan = heldSplit_->plan;
    }
    if (placed_)
        K.SetWorldMap(placed_->plan);
}

void Simulation::DrawExtraViews(bool finished)
{
    if (run_ && placed_)
        lumorra::DrawExtraViews(K, *run_, views_, *placed_,
                                {simTime_, finished, compare_, projector_, visibility_, &cameraCache_});
}

void Simulation::InputParameters()
{
    animationRunning_ = false;
    runShown_ = false;
    pace_.Restart();
    K.ClearGraphics();
    K.Program().Status.SetCaption(Text(Entry::InputCaption));
    K.Program().Status.SetLeft(QString());
    K.Program().Status.SetRight(QString());
    try {
        StartRunFromAnswers(dialogue_.AskQuestions());
    } catch (const Error&) {
        // The questions are over: a refused set leaves no "Input" behind.
        K.Program().Status.SetCaption(QString());
        throw;
    }
}

void Simulation::StartRunFromAnswers(const DialogueAnswers& answers)
{
    dialogue_.Answers = answers;
    StartRun(RequireRun(answers, K.Language()));
    // In single steps (after Left or Right) the run would wait for a key
    // before its first picture, with the screen as the start left it.
    if (pace_.SingleStep())
        ShowFrame(0);
}

void Simulation::InitTexts()
{
    dialogue_.InitTexts();
    pace_.SetSingleStep(false);
    animationRunning_ = false;
}

} // namespace lumorra
