// The about text and the choice of language.

#include "dialogue/dialogue.h"

#include <cstdint>

namespace lumorra {

QString Dialogue::AboutText(Language language) const
{
    // German unless English: the about text is made before a language is chosen.
    const Language l = language == Language::English ? Language::English : Language::German;
    return TextTable[Entry::Title][LanguageColumn(l)] + QStringLiteral(" & ") +
           Say(l, "(Ausgabe für den Physikunterricht)", "(Edition for physics lessons)") + QStringLiteral(" & & ") +
           Say(l, "Lumorra-Projekt, Arbeitsgruppe Physikdidaktik", "Lumorra Project, Physics Education Group") +
           QStringLiteral(" & ") + QStringLiteral("Version 4.0") + Say(l, " vom 28.10.2000", " of 28 Oct 2000");
}

bool Dialogue::LanguagePromptDue() const
{
    // Ticks keep coming while the question is open.
    return K.Language() == Language::Unchosen && K.Program().Dialog != nullptr && !K.Program().Dialog->IsVisible();
}

void Dialogue::LanguagePrompt()
{
    if (!LanguagePromptDue())
        return;

    std::int32_t choice = 0;
    do {
        K.AskInteger(QStringLiteral("deutsch (1) /  english (2) ?"), LanguageAnswer, choice);
    } while (choice != 1 && choice != 2);

    ChooseLanguage(choice == 1 ? Language::German : Language::English);
    if (ShowTextFile)
        ShowTextFile(K.Program().InfoFileName, 12);
}

void Dialogue::ChooseLanguage(Language language)
{
    K.SetLanguage(language);
    K.Program().InfoFileName = InfoFileFor(language);
    Answers = AnswersInLanguage(Answers, language);
}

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
