// The time controls and the views of a shown run: any frame of the run drawn
// on request, the comparison outline and the fitted world window.

#include "simulation/simulation.h"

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
    if (const auto last = timeline_.LastFrame())
        ShowFrame(*last);
}

void Simulation::RedrawShownFrame()
{
    if (runShown_ && ShownFrame() >= 0)
        ShowFrame(ShownFrame());
}

bool Simulation::PreviewVelocity(double velocity)
{
    if (!runShown_ || animationRunning_ || !timeline_.LastFrame())
        return false;
    ParameterSet p = parameters_;
    p.Velocity = velocity;
    p.VelocityText = QString::number(velocity, 'g', 15);
    if (CheckParameters(p, K.Language))
        return false;
    StartRun(p);
    if (!timeline_.LastFrame())
        return true;
    ShowFrame(*timeline_.LastFrame());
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
    ApplyWorldWindow();
    RedrawShownFrame();
}

} // namespace lumorra
