// Reading, checking and writing parameter sets.

#include "model/parameters.h"

#include "kernel/parse.h"

#include <cmath>

namespace lumorra {

char16_t AsciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u;
}

bool AnswerIsYes(QChar c)
{
    const char16_t u = AsciiUpper(c);
    return u == u'J' || u == u'Y';
}

bool AnswerIsBlock(QChar c)
{
    return AsciiUpper(c) == u'Q';
}

bool AnswerIsPassBy(QChar c)
{
    return AsciiUpper(c) == u'V';
}

std::int32_t RaysDrawn(std::int32_t typed)
{
    return typed > MaxRays ? MaxRays : typed;
}

AnswerError::AnswerError(Question q, const QString& t)
    : Error(QStringLiteral("\"%1\" is not a number").arg(t).toStdString()), question(q), text(t)
{
}

ParameterError::ParameterError(ParameterProblem p) : Error(p.message.toStdString()), problem(std::move(p)) {}

bool ReadNumberAnswer(Question question, const QString& text, double& value)
{
    switch (question) {
    case Question::Length:
    case Question::Velocity:
    case Question::Position:
        return ParseReal(text, value);
    case Question::RayCount:
    case Question::PictureCount:
    case Question::Pause: {
        std::int32_t whole = 0;
        if (!ParseInteger(text, whole))
            return false;
        value = whole;
        return true;
    }
    default:
        return false;
    }
}

ParameterSet ReadAnswers(const DialogueAnswers& a)
{
    ParameterSet p;
    p.RowCount = AnswerIsBlock(a.ObjectAnswer) ? 2 : 1;
    p.Simultaneous = AnswerIsYes(a.SimultaneousAnswer);
    p.PassBy = AnswerIsPassBy(a.FlightAnswer);
    p.Relativistic = AnswerIsYes(a.RelativisticAnswer);
    // Light sent by all points at once is only watched forwards.
    p.Forward = p.Simultaneous || AnswerIsYes(a.ForwardAnswer);

    auto real = [](Question q, const QString& text) {
        double v = 0;
        if (!ParseReal(text, v))
            throw AnswerError(q, text);
        return v;
    };
    auto whole = [](Question q, const QString& text) {
        std::int32_t v = 0;
        if (!ParseInteger(text, v))
            throw AnswerError(q, text);
        return v;
    };
    p.ObjectLength = real(Question::Length, a.LengthAnswer);
    p.Velocity = real(Question::Velocity, a.VelocityAnswer);
    p.PhotoPosition = real(Question::Position, a.PositionAnswer);
    p.RayCount = RaysDrawn(whole(Question::RayCount, a.RayCountAnswer));
    p.PictureCount = whole(Question::PictureCount, a.PictureCountAnswer);
    p.PauseMs = whole(Question::Pause, a.PauseAnswer);
    p.VelocityText = a.VelocityAnswer;
    p.PositionText = a.PositionAnswer;
    return p;
}

DialogueAnswers AnswersFor(const ParameterSet& p, Language language)
{
    const QChar yes = YesLetter(language);
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    // The shortest text that reads back as the same double.
    const auto shortest = [&number](double v) {
        for (int digits = 1; digits < 17; ++digits) {
            const QString text = QString::number(v, 'g', digits);
            double back = 0;
            if (ParseReal(text, back) && back == v)
                return text;
        }
        return number(v);
    };
    DialogueAnswers a;
    a.ObjectAnswer = p.RowCount == 2 ? u'q' : u's';
    a.SimultaneousAnswer = p.Simultaneous ? yes : u'n';
    a.FlightAnswer = p.PassBy ? u'v' : u'f';
    a.RelativisticAnswer = p.Relativistic ? yes : u'n';
    a.ForwardAnswer = p.Forward ? yes : u'n';
    a.LengthAnswer = shortest(p.ObjectLength);
    double typed = 0;
    a.VelocityAnswer = ParseReal(p.VelocityText, typed) && typed == p.Velocity ? p.VelocityText
                                                                                         : shortest(p.Velocity);
    a.PositionAnswer = ParseReal(p.PositionText, typed) && typed == p.PhotoPosition
                           ? p.PositionText
                           : shortest(p.PhotoPosition);
    a.RayCountAnswer = QString::number(p.RayCount);
    a.PictureCountAnswer = QString::number(p.PictureCount);
    a.PauseAnswer = QString::number(p.PauseMs);
    return a;
}

QString* NumberAnswerText(DialogueAnswers& a, Question q)
{
    switch (q) {
    case Question::Length: return &a.LengthAnswer;
    case Question::Velocity: return &a.VelocityAnswer;
    case Question::Position: return &a.PositionAnswer;
    case Question::RayCount: return &a.RayCountAnswer;
    case Question::PictureCount: return &a.PictureCountAnswer;
    case Question::Pause: return &a.PauseAnswer;
    default: return nullptr;
    }
}


} // namespace lumorra
