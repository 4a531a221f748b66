#pragma once
// The questions of a run, in the order the dialogue asks them. What each one
// is (its kind, its option, its prompt, its default, its check) is in the
// questions table (questions.h).

namespace lumorra {

enum class Question {
    Object,
    Simultaneous,
    Flight,
    Relativistic,
    Forward,
    Length,
    Velocity,
    Position,
    RayCount,
    PictureCount,
    Pause,
    // Asked by the form and the command lines only, not by the dialogue.
    Height,   // the last: the table has an entry for each one up to here
};

} // namespace lumorra
