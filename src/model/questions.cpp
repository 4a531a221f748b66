// The questions table and what reads it.

#include "model/questions.h"

#include "kernel/parse.h"
#include "model/answererror.h"
#include "model/texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace lumorra {

namespace {

// The order of the two choices carries meaning: ChoosesSecond tests for the second one, here the
// block, and every other letter counts as the first.
constexpr ChoiceLetters ObjectLetters{
    {u's', "stick stab", "Stick", "Stab", "Stick"},
    {u'q', "block quader", "Block", "Quader", "Block"},
    "s or q (stick or block)",
};
constexpr ChoiceLetters FlightLetters{
    {u'f', "front vorn", "Front", "Frontalflug", "Front flight"},
    {u'v', "pass vorbei", "Pass", "Vorbeiflug", "Pass flight"},
    "f or v (front or pass)",
};

std::optional<Refusal> CheckObject(const ParameterSet& p)
{
    // ReadAnswers yields just 1 or 2, so this matters for a set filled in some other way.
    if (p.RowCount != 1 && p.RowCount != 2)
        return Refusal{"Das Objekt muss ein Stab oder ein Quader sein.", "The object must be a stick or a block."};
    return std::nullopt;
}

std::optional<Refusal> CheckLength(const ParameterSet& p)
{
    // The finiteness test is needed besides the comparison: NaN <= 0 is false, so NaN would
    // otherwise pass.
    if (!std::isfinite(p.ObjectLength) || p.ObjectLength <= 0)
        return Refusal{"Die Länge des Objektes muss größer als 0 sein.",
                       "The length of the object must be greater than 0."};
    return std::nullopt;
}

std::optional<Refusal> CheckHeight(const ParameterSet& p)
{
    if (!std::isfinite(p.Height) || p.Height <= 0)
        return Refusal{"Die Höhe des Objektes muss größer als 0 sein.", "The height of the object must be greater than 0."};
    // The message spells out the value of MaxHeight, so the two must be changed together.
    if (p.Height > MaxHeight)
        return Refusal{"Die Höhe des Objektes darf höchstens 1000000 sein.", "The height of the object must be at most 1000000."};
    return std::nullopt;
}

std::optional<Refusal> CheckVelocity(const ParameterSet& p)
{
    // The scene is laid out for an object flying towards +x: a speed of 0 or
    // below never brings it to the photograph.
    if (!std::isfinite(p.Velocity) || p.Velocity <= 0)
        return Refusal{"Die Geschwindigkeit muss größer als 0 sein (das Objekt fliegt in +x-Richtung).",
                       "The velocity must be greater than 0 (the object flies towards +x)."};
    // Exactly 1 is refused too, so a set that passes has a velocity strictly between 0 and 1.
    if (p.Velocity >= 1)
        return Refusal{"Die Geschwindigkeit muss kleiner als die Lichtgeschwindigkeit sein (|v| < 1).",
                       "The velocity must be less than the speed of light (|v| < 1)."};
    return std::nullopt;
}

std::optional<Refusal> CheckPosition(const ParameterSet& p)
{
    // Both signs and 0 pass here. Whether the position works together with the other answers is
    // left to CheckParameters.
    if (!std::isfinite(p.PhotoPosition))
        return Refusal{"Der Ort des Objektes ist zu groß.", "The position of the object is too large."};
    return std::nullopt;
}

std::optional<Refusal> CheckRayCount(const ParameterSet& p)
{
    if (p.RayCount < 2)
        return Refusal{"Es müssen mindestens 2 Lichtstrahlen sein.", "There must be at least 2 light rays."};
    // A typed count has already been capped by RaysDrawn, so this refuses sets whose count was set
    // directly. The limit also stands as a literal 29 in this message and in the table's help
    // text.
    if (p.RayCount > MaxRays)
        return Refusal{"Es können höchstens 29 Lichtstrahlen gezeichnet werden.", "At most 29 light rays can be drawn."};
    return std::nullopt;
}

std::optional<Refusal> CheckPictureCount(const ParameterSet& p)
{
    if (p.PictureCount < 1)
        return Refusal{"Es muss mindestens 1 Bild sein.", "There must be at least 1 picture."};
    return std::nullopt;
}

using K = AnswerKind;
using A = AnswerFields;
// Stands in the unusedAfterYes column for a question that no other answer switches off.
constexpr std::optional<Question> Always = std::nullopt;

// QuestionOf uses the enum value as index, so the rows must stand in the order of Question:
// Velocity is value 6 and has to be the seventh row. Each row sets one of the two member pointers,
// the letter for Choice and YesNo or the text for Real and Whole, and leaves the other null. The
// functions below pick their way by that null, and ReadAnswers, AnswerProblems and
// SingleAnswerProblems depend on the kinds, defaults and checks given here.
constexpr std::array<QuestionInfo, static_cast<std::size_t>(Question::Height) + 1> Table{{
    {Question::Object, K::Choice, "object", Entry::AskObject, &A::ObjectAnswer, nullptr, "s", &ObjectLetters,
     CheckObject, Always, "s|q", "stick or block (also stick, block)", nullptr, true},
    {Question::Simultaneous, K::YesNo, "simultaneous", Entry::AskSimultaneous, &A::SimultaneousAnswer, nullptr, "j",
     nullptr, nullptr, Always, "Y|N", "simultaneous emission", nullptr, true},
    {Question::Flight, K::Choice, "flight", Entry::AskFlight, &A::FlightAnswer, nullptr, "f", &FlightLetters, nullptr,
     Always, "f|v", "front flight or pass flight (also front,\npass)", nullptr, true},
    {Question::Relativistic, K::YesNo, "relativistic", Entry::AskRelativistic, &A::RelativisticAnswer, nullptr, "n",
     nullptr, nullptr, Always, "Y|N", "relativistic calculation", nullptr, true},
    // Light sent by all points at once is only watched forwards.
    {Question::Forward, K::YesNo, "forward", Entry::AskForward, &A::ForwardAnswer, nullptr, "j", nullptr, nullptr,
     Question::Simultaneous, "Y|N", "forward calculation; not used with\nsimultaneous emission",
     "(Y: y, yes, j, ja, true or 1; N: n, no, nein,\nfalse or 0; in any case)", true},
    {Question::Length, K::Real, "length", Entry::AskLength, nullptr, &A::LengthAnswer, "100", nullptr, CheckLength,
     Always, "X", "length of the object", nullptr, true},
    {Question::Velocity, K::Real, "velocity", Entry::AskVelocity, nullptr, &A::VelocityAnswer, "0.8", nullptr,
     CheckVelocity, Always, "X", "speed as a fraction of the speed of light", nullptr, true},
    {Question::Position, K::Real, "position", Entry::AskPosition, nullptr, &A::PositionAnswer, "-15", nullptr,
     CheckPosition, Always, "X", "position of the front at the photo", "(a comma may stand for the decimal point)", true},
    {Question::RayCount, K::Whole, "rays", Entry::AskRayCount, nullptr, &A::RayCountAnswer, "13", nullptr,
     CheckRayCount, Always, "N", "light rays per row (29 at most are drawn)", nullptr, true},
    {Question::PictureCount, K::Whole, "pictures", Entry::AskPictureCount, nullptr, &A::PictureCountAnswer, "100",
     nullptr, CheckPictureCount, Always, "N", "number of calculated pictures", nullptr, true},
    {Question::Pause, K::Whole, "pause", Entry::AskPause, nullptr, &A::PauseAnswer, "10", nullptr, nullptr, Always,
     "MS", "pause between two pictures in ms", nullptr, true},
    {Question::Height, K::Real, "height", Entry::AskHeight, nullptr, &A::HeightAnswer, "20", nullptr, CheckHeight,
     Always, "X", "height of the object (camera picture)", nullptr, false},
}};

// Letters compare in upper case, for the 26 ASCII letters only.
char16_t AsciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    // Moves a to z down by 32, so q (113) becomes Q (81). Other characters, such as ä or the null
    // character, come back unchanged.
    return (u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u;
}

} // namespace

std::span<const QuestionInfo> QuestionTable()
{
    // The table has static storage, so the span and pointers into it stay valid for the whole run
    // of the program.
    return Table;
}

const QuestionInfo& QuestionOf(Question question)
{
    // The index is not checked. The array is sized from Height, so a question added after Height
    // would lie outside it until that size is changed.
    return Table[static_cast<std::size_t>(question)];
}

const QuestionInfo* QuestionWithOption(const QString& name)
{
    // The comparison is exact and case-sensitive, and an unknown name gives a null pointer that
    // the caller has to test.
    const auto it = std::find_if(Table.begin(), Table.end(),
                                 [&name](const QuestionInfo& q) { return name == QLatin1String(q.option); });
    return it == Table.end() ? nullptr : &*it;
}

QString OptionName(Question question)
{
    return QString::fromLatin1(QuestionOf(question).option);
}

QString AnswerText(const AnswerFields& answers, Question question)
{
    const QuestionInfo& q = QuestionOf(question);
    // The letter pointer decides which member is read; a question without one must have a text
    // pointer.
    return q.letter ? QString(answers.*q.letter) : answers.*q.text;
}

void SetAnswerText(AnswerFields& answers, Question question, const QString& text)
{
    const QuestionInfo& q = QuestionOf(question);
    // A letter question keeps just the first character, so "quader" stores q; words are not looked
    // up here. Empty text stores the null character, which ChoosesSecond takes as no or as the
    // first choice.
    if (q.letter)
        answers.*q.letter = text.isEmpty() ? QChar() : text.front();
    else
        answers.*q.text = text;
}

bool AnswerIsYes(QChar c)
{
    const char16_t u = AsciiUpper(c);
    // J and Y both count in either language, in upper or lower case. Anything else, the null
    // character included, is a no.
    return u == u'J' || u == u'Y';
}

bool ChoosesSecond(Question question, QChar letter)
{
    const QuestionInfo& q = QuestionOf(question);
    // For a yes/no question the second choice is yes. These rows have no choice letters, so they
    // must be handled before the comparison below.
    if (q.kind == AnswerKind::YesNo)
        return AnswerIsYes(letter);
    // The null test also makes number questions answer false. Both sides are raised to upper case,
    // so Q and q each choose the block.
    return q.choice && AsciiUpper(letter) == AsciiUpper(QChar(q.choice->second.letter));
}

QChar LetterFor(Question question, bool second, Language language)
{
    const QuestionInfo& q = QuestionOf(question);
    // No is n in both languages; the letter for yes depends on the language. ChoosesSecond must
    // read back what is returned here as the same choice.
    if (q.kind == AnswerKind::YesNo)
        return second ? QChar(YesLetter(language)) : QChar(u'n');
    // A number question has no letters and gives the null character.
    return q.choice ? QChar(second ? q.choice->second.letter : q.choice->first.letter) : QChar();
}

bool AnswerUsed(Question question, const AnswerFields& answers)
{
    const QuestionInfo& q = QuestionOf(question);
    // With simultaneous emission answered j, Forward is unused; answered n, it is used. For the
    // other rows the first test is already true, which keeps the empty optional from being
    // dereferenced. The question named in unusedAfterYes must be a letter question, since its
    // letter pointer is followed without a test.
    return !q.unusedAfterYes || !ChoosesSecond(*q.unusedAfterYes, answers.*QuestionOf(*q.unusedAfterYes).letter);
}

bool ReadNumberAnswer(Question question, const QString& text, double& value)
{
    switch (QuestionOf(question).kind) {
    case AnswerKind::Real:
        return ParseReal(text, value);
    case AnswerKind::Whole: {
        // Parsed as an integer first, so a whole-number question does not accept a fraction. When
        // that fails, value keeps what it held before.
        std::int32_t whole = 0;
        if (!ParseInteger(text, whole))
            return false;
        value = whole;
        return true;
    }
    default:
        // Letter questions hold no number.
        return false;
    }
}

double RequireNumber(const AnswerFields& answers, Question question)
{
    // The question must be a number question: for a letter question the text pointer is null and
    // may not be followed.
    const QString& text = answers.*QuestionOf(question).text;
    double value = 0;
    // The exception takes the question and the text as typed, so a handler can tell which answer
    // failed.
    if (!ReadNumberAnswer(question, text, value))
        throw AnswerError(question, text);
    return value;
}

QString NotANumber(Question question, Language language)
{
    // Words the failure by kind alone, so it is meant for number questions; a letter question
    // would get the text for real numbers.
    return QuestionOf(question).kind == AnswerKind::Whole ? Say(language, "keine ganze Zahl", "not a whole number")
                                                          : Say(language, "keine Zahl", "not a number");
}

std::vector<ParameterProblem> SingleAnswerProblems(const ParameterSet& p, Language language)
{
    std::vector<ParameterProblem> problems;
    // Going through the table gives question order, and each check stops at its first refusal, so
    // a question adds at most one problem. A velocity of 1.2 with 1 ray gives two, the velocity
    // first. Rows without a check, such as Pause, are skipped. ParameterProblems goes on to
    // CheckParameters when this list is empty.
    for (const QuestionInfo& q : Table)
        if (q.check)
            if (const std::optional<Refusal> refusal = q.check(p))
                problems.push_back({q.question, Say(language, refusal->german, refusal->english)});
    return problems;
}

} // namespace lumorra
