#pragma once
// Why a parameter set cannot run.

#include "model/question.h"

#include <QString>

namespace lumorra {

struct ParameterProblem {
    Question question;   // the answer to change
    QString message;     // in the chosen language (German, else English)
};

} // namespace lumorra
