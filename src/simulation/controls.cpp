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
    K.StatusLeft = Text(Entry::SingleStepStatus);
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
    paceMark_.reset();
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
    if (!std::holds_alternative<PreparedRun>(prepared))
        return false;
    StartRun(std::get<PreparedRun>(std::move(prepared)));
    if (!Timeline().LastFrame())
        return true;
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
