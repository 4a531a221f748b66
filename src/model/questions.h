#pragma once
// The questions of a run in one table, in the order the dialogue asks them:
// for each its kind of answer, the option that gives it on both command lines
// and in preset files, the text table entry of its prompt, the field of the
// answers it fills, its default and the check of its own range. The dialogue,
// the parameter form, the command lines, the presets and the problems list
// all read a question's knowledge from here.

#include "kernel/language.h"
#include "model/answerfields.h"
#include "model/parameterproblem.h"
#include "model/parameterset.h"
#include "model/question.h"

#include <QChar>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace lumorra {

enum class AnswerKind {
    Choice,   // one of two letters; any letter but the second's counts as the first
    YesNo,    // j or y (either case) for yes, any other letter for no
    Real,     // a number; a comma may stand for the decimal point
    Whole,    // a whole number of 32 bits
};

// One side of a choice.
struct ChoiceMeaning {
    char16_t letter;       // what the answers keep for it
    const char* words;     // what command lines and preset files take besides the letter: lower case, by blanks
    const char* name;      // in the form's object names ("Stick": "objectStick")
    const char* german;    // the form's button
    const char* english;
};

struct ChoiceLetters {
    ChoiceMeaning first, second;
    const char* expected;  // the command lines' words for a value it does not take
};

// Why an answer cannot run, in both languages.
struct Refusal {
    const char* german;
    const char* english;
};

// The check of an answer's own range, on what it means; empty when it can run.
using AnswerCheck = std::optional<Refusal> (*)(const ParameterSet& p);

struct QuestionInfo {
    Question question;
    AnswerKind kind;
    const char* option;            // --option on the command lines, the key in preset files
    int prompt;                    // the text table's entry of the dialogue's question
    QChar AnswerFields::*letter;   // the answer of a Choice or YesNo; null for a number
    QString AnswerFields::*text;   // the answer of a number; null for a letter
    const char* defaultAnswer;     // as typed
    const ChoiceLetters* choice;   // for a Choice only
    AnswerCheck check;             // null: every answer that reads can run
    // A yes to this question leaves the answer unused: it is not asked, and
    // the run takes its yes.
    std::optional<Question> unusedAfterYes;
    // The command lines' help: the value's placeholder, the description's
    // lines (the default stands at the end of the last) and lines after it.
    const char* helpValue;
    const char* help;
    const char* helpNote;          // null: none
    bool dialogueAsks;             // false: only the form and the command lines give it
};

// Every question, in question order.
std::span<const QuestionInfo> QuestionTable();
const QuestionInfo& QuestionOf(Question question);
// The question whose option is name (without "--"); null when there is none.
const QuestionInfo* QuestionWithOption(const QString& name);
QString OptionName(Question question);

// The typed text of one answer; a letter as a text of one character.
QString AnswerText(const AnswerFields& answers, Question question);
// Sets one answer from its text; a letter answer takes the first character.
void SetAnswerText(AnswerFields& answers, Question question, const QString& text);

// The letters: a yes is j or y, either case, for the 26 ASCII letters only.
bool AnswerIsYes(QChar c);
// Whether letter chooses the second meaning of a Choice, or yes of a YesNo.
bool ChoosesSecond(Question question, QChar letter);
// The letter a choice keeps for a meaning: yes in the language's letter.
QChar LetterFor(Question question, bool second, Language language);
// Whether the answer is used (and so asked), given the answers before it.
bool AnswerUsed(Question question, const AnswerFields& answers);

// Reads a number answer as the dialogue does; false when it does not read
// (and for a letter answer).
bool ReadNumberAnswer(Question question, const QString& text, double& value);
// The number of one answer; raises AnswerError when it does not read.
double RequireNumber(const AnswerFields& answers, Question question);
// What a number answer that does not read is: "not a whole number" or "not a number".
QString NotANumber(Question question, Language language);

// The problems of each answer taken on its own (a length that is not
// positive, a speed of 0 or of light or more, ...), at most one per answer, in
// question order, in the words of language (German, else English). The
// problems of answers together (numbers that overflow, a point on the camera)
// only DeriveScene finds.
std::vector<ParameterProblem> SingleAnswerProblems(const ParameterSet& p, Language language);

} // namespace lumorra
