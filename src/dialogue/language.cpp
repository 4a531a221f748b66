// The information file and the yes letters of a language.

#include "dialogue/language.h"

#include "model/questions.h"

namespace lumorra {

QString InfoFileFor(Language language)
{
    return language == Language::English ? QStringLiteral("eLumorra.txt") : QStringLiteral("Lumorra.txt");
}

DialogueAnswers AnswersInLanguage(DialogueAnswers answers, Language language)
{
    // German takes a "y" as a yes too; only English changes the letters.
    if (language == Language::English) {
        for (QChar* c : {&answers.ForwardAnswer, &answers.SimultaneousAnswer})
            if (AnswerIsYes(*c))
                *c = YesLetter(language);
    }
    return answers;
}

} // namespace lumorra
