// The parameter dialogue: the questions of "Start", then the run.

#include "simulation/simulation.h"

namespace lumorra {

void Simulation::InputParameters()
{
    animationRunning_ = false;
    runShown_ = false;
    pace_.Restart();
    K.ClearGraphics();
    K.CaptionStatus = Text(Entry::InputCaption);
    K.StatusLeft.clear();
    K.StatusRight.clear();

    DialogueAnswers& a = Answers;
    K.AskChar(Text(Entry::AskObject), a.ObjectAnswer);
    K.AskChar(Text(Entry::AskSimultaneous), a.SimultaneousAnswer);
    K.AskChar(Text(Entry::AskFlight), a.FlightAnswer);
    K.AskChar(Text(Entry::AskRelativistic), a.RelativisticAnswer);
    // Light sent by all points at once is only watched forwards: not asked then.
    if (!AnswerIsYes(a.SimultaneousAnswer))
        K.AskChar(Text(Entry::AskForward), a.ForwardAnswer);

    // The numbers are asked until they read; ReadAnswers then reads them the
    // same way, as the renderer's options and the form do.
    double real = 0;
    K.AskReal(Text(Entry::AskLength), a.LengthAnswer, real);
    K.AskReal(Text(Entry::AskVelocity), a.VelocityAnswer, real);
    K.AskReal(Text(Entry::AskPosition), a.PositionAnswer, real);
    std::int32_t whole = 0;
    K.AskInteger(Text(Entry::AskRayCount), a.RayCountAnswer, whole);
    K.AskInteger(Text(Entry::AskPictureCount), a.PictureCountAnswer, whole);
    K.AskInteger(Text(Entry::AskPause), a.PauseAnswer, whole);

    StartRun(ReadAnswers(a));
}

} // namespace lumorra
