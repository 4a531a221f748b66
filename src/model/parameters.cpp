// Reading parameter sets.

#include "model/parameters.h"

#include "model/questions.h"

namespace lumorra {

std::int32_t RaysDrawn(std::int32_t typed)
{
    // Caps the upper end only: 40 becomes 29, while 1 or -3 passes through for CheckRayCount to
    // refuse.
    return typed > MaxRays ? MaxRays : typed;
}

ParameterSet ReadAnswers(const DialogueAnswers& a)
{
    ParameterSet p;
    p.RowCount = ChoosesSecond(Question::Object, a.ObjectAnswer) ? 2 : 1;
    p.Simultaneous = ChoosesSecond(Question::Simultaneous, a.SimultaneousAnswer);
    p.PassBy = ChoosesSecond(Question::Flight, a.FlightAnswer);
    p.Relativistic = ChoosesSecond(Question::Relativistic, a.RelativisticAnswer);
    // An unused answer gives true whatever letter it holds: with simultaneous emission answered j,
    // an n here still makes a forward run.
    p.Forward = !AnswerUsed(Question::Forward, a) || ChoosesSecond(Question::Forward, a.ForwardAnswer);

    // Whole numbers read as int32, which a double holds exactly.
    p.ObjectLength = RequireNumber(a, Question::Length);
    // The numbers are read in question order, which decides whose AnswerError is raised when
    // several do not read.
    p.Velocity = RequireNumber(a, Question::Velocity);
    p.PhotoPosition = RequireNumber(a, Question::Position);
    p.RayCount = RaysDrawn(static_cast<std::int32_t>(RequireNumber(a, Question::RayCount)));
    p.PictureCount = static_cast<int>(RequireNumber(a, Question::PictureCount));
    p.PauseMs = static_cast<int>(RequireNumber(a, Question::Pause));
    p.Height = RequireNumber(a, Question::Height);
    // Kept as typed, so an answer of 0,8 keeps its comma here while Velocity holds 0.8.
    p.VelocityText = a.VelocityAnswer;
    p.PositionText = a.PositionAnswer;
    return p;
}

} // namespace lumorra
