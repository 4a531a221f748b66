/*
 * Starts a dialogue's answers from the question table, writing each default as text.
 */
#include "model/dialogueanswers.h"

#include "model/questions.h"

namespace lumorra {

DialogueAnswers::DialogueAnswers()
{
    for (const QuestionInfo& q : QuestionTable())
        SetAnswerText(*this, q.question, QString::fromLatin1(q.defaultAnswer));
}

} // namespace lumorra
