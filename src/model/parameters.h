#pragma once
// What a set of answers means: ReadAnswers turns the answers as typed into
// the parameter set of a run. The question dialogue, the command lines, the
// presets and the parameter form all read answers through it.

#include "model/dialogueanswers.h"
#include "model/parameterset.h"

#include <cstdint>

namespace lumorra {

// The rays a typed count draws: more than MaxRays draw MaxRays.
std::int32_t RaysDrawn(std::int32_t typed);

// Reads every answer as the dialogue does: a letter answer counts by its
// meaning (anything else is the other choice), numbers by the kernel's readers
// (a comma may stand for the decimal point). An answer left unused is not
// read: with simultaneous emission the run is a forward one. Raises
// AnswerError (answererror.h) for the first number answer that does not read.
ParameterSet ReadAnswers(const DialogueAnswers& answers);

} // namespace lumorra
