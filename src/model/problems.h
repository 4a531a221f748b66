#pragma once
// Every problem of a parameter set at once, each beside its answer: what the
// parameter form shows under its fields.

#include "kernel/language.h"
#include "model/dialogueanswers.h"
#include "model/parameterproblem.h"
#include "model/parameterset.h"

#include <vector>

namespace lumorra {

// Every problem of the set, at most one per answer, in question order; the
// first is the one CheckParameters names. Empty when the set can run.
std::vector<ParameterProblem> ParameterProblems(const ParameterSet& p, Language language);
// The same for answers as typed: a number answer that does not read is a
// problem of its own ("not a number", "not a whole number"), and the other
// answers are still checked, each on its own. The problems of answers together
// are only looked for once every answer reads and passes on its own.
std::vector<ParameterProblem> AnswerProblems(const DialogueAnswers& answers, Language language);

} // namespace lumorra
