#pragma once
// The answers of the parameter dialogue as command-line options, shared by
// lumorra-render and Lumorra: the same names, the same reader (ReadAnswers),
// the same check (CheckParameters) and the same error lines.

#include "simulation/parameters.h"

#include <QString>

namespace lumorra {

// "object", "simultaneous", ... "pause": the option of each question.
QString OptionName(Question question);
// True when name (without "--") is an answer option; then value is stored in
// answers as the dialogue would store it (a character answer keeps the last
// character typed). Raises Error for an empty character answer.
bool ApplyAnswerOption(const QString& name, const QString& value, DialogueAnswers& answers);
// The typed text of one answer.
QString AnswerText(const DialogueAnswers& answers, Question question);
// Reads and checks the answers; raises Error with one line naming the option
// ("--velocity 1: The velocity must be less than ..."), texts in language.
ParameterSet ParametersFromOptions(const DialogueAnswers& answers, int language);
// The help lines of the answer options, with their defaults.
QString AnswerOptionsHelp();

} // namespace lumorra
