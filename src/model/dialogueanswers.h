#pragma once
// The answers of the parameter dialogue as typed. They are the defaults of the
// next dialogue, so they keep what the user wrote (a ray count of 35, a comma
// as decimal point).

#include "model/answerfields.h"

namespace lumorra {

struct DialogueAnswers : AnswerFields {
    // The first dialogue's answers: each question's default from the table.
    DialogueAnswers();

    bool operator==(const DialogueAnswers&) const = default;
};

} // namespace lumorra
