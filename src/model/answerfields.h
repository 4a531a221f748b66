#pragma once
// The fields of a set of answers, one per question, as typed. Plain storage
// with no values of its own: the questions table (questions.h) names the
// field of each question and holds its default, DialogueAnswers fills them in.

#include <QChar>
#include <QString>

namespace lumorra {

struct AnswerFields {
    QChar ObjectAnswer;
    QChar SimultaneousAnswer;
    QChar FlightAnswer;
    QChar RelativisticAnswer;
    QChar ForwardAnswer;
    QString LengthAnswer;
    QString VelocityAnswer;
    QString PositionAnswer;
    QString RayCountAnswer;
    QString PictureCountAnswer;
    QString PauseAnswer;
    QString HeightAnswer;

    bool operator==(const AnswerFields&) const = default;
};

} // namespace lumorra
