#pragma once
// The answers of the parameter dialogue as command-line options, shared by
// lumorra-render and Lumorra: the same names, the same reader
// (ReadAnswerOption), the same order of precedence (CommandLineAnswers), the
// same check (ParametersFromOptions) and the same error lines.

#include "kernel/language.h"
#include "model/dialogueanswers.h"
#include "model/parameterset.h"
#include "model/question.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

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
// "--lang de|en"; raises Error otherwise.
Language LanguageOption(const QString& value);

// The answer options of one command line, each read once: a choice as the
// letter the dialogue stores for it, a number as typed (it is known to read).
struct AnswerOptions {
    QList<std::pair<Question, QString>> given;   // in the order given; a later one wins
    bool operator==(const AnswerOptions&) const = default;
};

// A yes-or-no option (the words the answer options take); raises Error with
// one line naming it for anything else.
bool YesNoOption(const QString& name, const QString& value);

// True when name (without "--") is an answer option (the questions table's
// options); then its value is read into options. A yes/no answer takes y,
// yes, j, ja, true, 1 or n, no, nein, false, 0; a choice its letters and the
// table's words (--object s or q, stick or block), each in any case; a number
// must read as the dialogue reads it. Raises Error with one line naming the
// option for anything else.
bool ReadAnswerOption(const QString& name, const QString& value, AnswerOptions& options);
// The one place where answer options take effect: each over answers, in order.
void ApplyAnswerOptions(const AnswerOptions& options, DialogueAnswers& answers);
// The answers a command line stands for: the first dialogue's defaults (with
// the English yes letters in English), then the preset's answers
// (null: no preset), then the answer options, whatever their order on the line.
DialogueAnswers CommandLineAnswers(const AnswerOptions& options, const DialogueAnswers* preset, Language language);
// One key of a preset file, read as the same option on a command line would
// be, into answers; numbers are left to ReadAnswers. False for a key that is
// no answer option; raises Error for a value the option does not take.
bool ApplyAnswerOption(const QString& name, const QString& value, DialogueAnswers& answers);
// Reads and checks the answers; raises Error with one line naming the option
// ("--velocity 1: The velocity must be less than ..."), texts in language.
ParameterSet ParametersFromOptions(const DialogueAnswers& answers, Language language);
// "--rays 35: 29 rays are drawn" when the answers ask for more rays than
// are drawn; empty otherwise.
QString RaysNote(const DialogueAnswers& answers);
// The same for the window's status bar, in language; empty when all are drawn.
QString RaysStatusNote(const DialogueAnswers& answers, Language language);
// The help lines of the answer options, with the defaults of the questions table.
QString AnswerOptionsHelp();

} // namespace lumorra
