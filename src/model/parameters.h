#pragma once
// One parameter set of a run: the answers of the parameter dialogue as typed,
// what they mean, and the one check that says whether a set can run. The
// question dialogue, the renderer's options and the parameter form all read
// and check answers through this code.

#include "kernel/error.h"
#include "kernel/language.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumorra {

// The point table holds this many points per row.
constexpr int MaxRays = 29;

// The questions of the parameter dialogue, in the order it asks them.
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
};

// The answers as typed. They are the defaults of the next dialogue, so they
// keep what the user wrote (a ray count of 35, a comma as decimal point).
struct DialogueAnswers {
    QChar ObjectAnswer = u's';
    QChar SimultaneousAnswer = u'j';
    QChar FlightAnswer = u'f';
    QChar RelativisticAnswer = u'n';
    QChar ForwardAnswer = u'j';
    QString LengthAnswer = QStringLiteral("100");
    QString VelocityAnswer = QStringLiteral("0.8");
    QString PositionAnswer = QStringLiteral("-15");
    QString RayCountAnswer = QStringLiteral("13");
    QString PictureCountAnswer = QStringLiteral("100");
    QString PauseAnswer = QStringLiteral("10");

    bool operator==(const DialogueAnswers&) const = default;
};

// What a set of answers means.
struct ParameterSet {
    int RowCount = 1;              // 1 stick, 2 block
    bool Simultaneous = true;      // all points emit at one time
    bool PassBy = false;           // pass flight, else head-on
    bool Relativistic = false;     // the block's depth is contracted
    bool Forward = true;           // generation, else reconstruction
    double ObjectLength = 100;     // world units, across the motion
    double Velocity = 0.8;         // fraction of the speed of light
    double PhotoPosition = -15;    // x of the front row at the photo
    int RayCount = 13;             // points per row, at most MaxRays
    int PictureCount = 100;
    int PauseMs = 10;              // between two pictures; negative: none
    // The header shows these two as they were typed.
    QString VelocityText = QStringLiteral("0.8");
    QString PositionText = QStringLiteral("-15");

    bool operator==(const ParameterSet&) const = default;
};

// Letters compare in upper case, for the 26 ASCII letters only.
char16_t AsciiUpper(QChar c);
bool AnswerIsYes(QChar c);       // j or y, either case
// The typed text of a number question's answer; null for a choice.
QString* NumberAnswerText(DialogueAnswers& answers, Question question);
bool AnswerIsBlock(QChar c);     // q, either case
bool AnswerIsPassBy(QChar c);    // v, either case
// The rays a typed count draws: more than MaxRays draw MaxRays.
std::int32_t RaysDrawn(std::int32_t typed);

// A number answer that is not a number.
class AnswerError : public Error {
public:
    AnswerError(Question question, const QString& text);
    Question question;
    QString text;
};

// Reads every answer as the dialogue does: a character answer counts by its
// meaning (anything else is the other choice), numbers by the kernel's readers
// (a comma may stand for the decimal point). With simultaneous emission the
// forward answer is not used: the run is a forward one. Raises AnswerError for
// the first number answer that does not read.
ParameterSet ReadAnswers(const DialogueAnswers& answers);
// The same for one number answer; false when it does not read.
bool ReadNumberAnswer(Question question, const QString& text, double& value);

// Why a parameter set cannot run, in the words of language (German, else English).
struct ParameterProblem {
    Question question;   // the answer to change
    QString message;
};


// The same problem as an Error, the form in which event handlers show it.
class ParameterError : public Error {
public:
    explicit ParameterError(ParameterProblem problem);
    ParameterProblem problem;
};

// Answers that give this parameter set (the inverse of ReadAnswers for the
// form and presets); numbers as the shortest text that reads back exactly,
// except velocity and position, which keep their typed texts.
DialogueAnswers AnswersFor(const ParameterSet& p, Language language);

} // namespace lumorra
