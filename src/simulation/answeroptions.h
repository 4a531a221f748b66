#pragma once
// The answers of the parameter dialogue as command-line options, shared by
// lumorra-render and Lumorra: the same names, the same reader (ReadAnswers),
// the same check (CheckParameters) and the same error lines.

#include "simulation/parameters.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumorra {

// One option of a command line, "--name value" or "--name=value"; a flag has no value.
struct CommandOption {
    QString name;
    QString value;
};

// Splits a command line (without the program name) into its options, the way
// both programs read theirs. flags take no value; valued options take one, and
// the answer options are valued ones too. "-h" reads as the flag "help", and
// once "help" (or "version", when it is a flag) comes, the rest is not read.
// Raises Error with one line for a stray argument, an unknown option, a
// missing value or a value given to a flag.
QList<CommandOption> SplitCommandLine(const QStringList& args, const QStringList& flags, const QStringList& valued);
// "--lang de|en": 1 German, 2 English; raises Error otherwise.
int LanguageOption(const QString& value);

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
