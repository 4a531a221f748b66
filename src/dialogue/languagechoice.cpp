// The information and help files and the yes letters of a language.

#include "dialogue/languagechoice.h"

#include "model/questions.h"

namespace lumorra {

QString InfoFileFor(Language language)
{
    return language == Language::English ? QStringLiteral("eLumorra.txt") : QStringLiteral("Lumorra.txt");
}

QString HelpFileFor(Language language)
{
    return language == Language::English ? QStringLiteral("eLumorraHelp.txt") : QStringLiteral("LumorraHilfe.txt");
}

DialogueAnswers AnswersInLanguage(DialogueAnswers answers, Language language)
{
    // German takes a "y" as a yes too; only English changes the letters, of
    // the questions whose default is yes.
    if (language != Language::English)
        return answers;
    for (const QuestionInfo& q : QuestionTable())
        if (q.kind == AnswerKind::YesNo && AnswerIsYes(QChar(q.defaultAnswer[0])) && AnswerIsYes(answers.*q.letter))
            answers.*q.letter = YesLetter(language);
    return answers;
}

} // namespace lumorra
