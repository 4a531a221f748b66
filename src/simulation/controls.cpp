// The time controls and the views of a shown run: any frame of the run drawn
// on request, the comparison outline and the fitted world window.

#include "simulation/simulation.h"

#include "simulation/frame.h"

namespace lumorra {

void Simulation::ScrubTo(std::int64_t k)
{
    if (!runShown_)
        return;
    SetSingleStep(true);
    K.Status.SetLeft(Text(Entry::SingleStepStatus));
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

bool Simulation::PreviewVelocity(double velocity)
{
    if (!runShown_ || animationRunning_ || !Timeline().LastFrame())
        return false;
    ParameterSet p = run_->Parameters();
    p.Velocity = velocity;
    p.VelocityText = QString::number(velocity, 'g', 15);
    auto prepared = PrepareRun(p, K.Language);
    PreparedRun* run = std::get_if<PreparedRun>(&prepared);
    if (run == nullptr || !run->Timeline().LastFrame())
        return false;
    // Not a new start: the palette, the pace and the ended state stay; only
    // the run and its view change, and its finished picture is drawn.
    run_ = std::make_shared<const PreparedRun>(std::move(*run));
    ApplyView(K, *run_, fitView_);
    ShowFrame(*Timeline().LastFrame());
    return true;
}

void Simulation::SetCompareOutline(bool on)
{
    compare_ = on;
    RedrawShownFrame();
}

void Simulation::SetFitView(bool on)
{
    fitView_ = on;
    if (!runShown_)
        return;
    ApplyView(K, *run_, fitView_);
    RedrawShownFrame();
}

} // namespace lumorra
