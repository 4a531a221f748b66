// The parameter dialogue: the questions of "Start", then the scene set-up.

#include "simulation/simulation.h"

namespace lumorra {

namespace {

// Upper case for the 26 ASCII letters only; every other character stays.
char16_t AsciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u;
}

bool IsYes(QChar c)
{
    const char16_t u = AsciiUpper(c);
    return u == u'J' || u == u'Y';
}

} // namespace

void Simulation::InputParameters()
{
    AnimationRunning = false;
    PaceMark.reset();
    K.ClearGraphics();
    K.CaptionStatus = Text(2);
    K.StatusLeft.clear();
    K.StatusRight.clear();

    K.AskChar(Text(3), ObjectAnswer);
    RowCount = AsciiUpper(ObjectAnswer) == u'Q' ? 2 : 1;

    K.AskChar(Text(4), SimultaneousAnswer);
    Simultaneous = IsYes(SimultaneousAnswer);

    K.AskChar(Text(5), FlightAnswer);
    PassBy = AsciiUpper(FlightAnswer) == u'V';

    K.AskChar(Text(6), RelativisticAnswer);
    Relativistic = IsYes(RelativisticAnswer);

    // Light sent by all points at once only makes sense watched forwards.
    if (Simultaneous) {
        Forward = true;
    } else {
        K.AskChar(Text(7), ForwardAnswer);
        Forward = IsYes(ForwardAnswer);
    }

    K.AskReal(Text(8), LengthAnswer, ObjectLength);
    K.AskReal(Text(9), VelocityAnswer, Velocity);
    K.AskReal(Text(10), PositionAnswer, PhotoPosition);
    std::int32_t value = 0;
    K.AskInteger(Text(11), RayCountAnswer, value);
    RayCount = value;
    K.AskInteger(Text(12), PictureCountAnswer, value);
    PictureCount = value;
    // The point table holds 29 points per row; the answer keeps what was typed.
    if (RayCount > MaxRays)
        RayCount = MaxRays;
    K.AskInteger(Text(13), PauseAnswer, value);
    PauseMs = value;

    PrepareScene();
    AnimationRunning = true;
}

} // namespace lumorra
