#pragma once
// A number answer that is not a number.

#include "kernel/error.h"
#include "model/question.h"

#include <QString>

namespace lumorra {

class AnswerError : public Error {
public:
    AnswerError(Question question, const QString& text);
    Question question;
    QString text;
};

} // namespace lumorra
