/*
 * Quotes the rejected text in the error's message and keeps question and text for the handler.
 */
#include "model/answererror.h"

namespace lumorra {

AnswerError::AnswerError(Question q, const QString& t)
    : Error(QStringLiteral("\"%1\" is not a number").arg(t).toStdString()), question(q), text(t)
{
}

} // namespace lumorra
