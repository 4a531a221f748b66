// The parameter dialogue: the text table, the default answers, the questions
// of "Start", the about text and the choice of language.

#include "dialogue/dialogue.h"

#include "dialogue/languagechoice.h"
#include "model/questions.h"

#include <cstdint>

namespace lumorra {

QString Dialogue::Text(int entry) const
{
    // No language chosen yet reads the never filled column: empty texts.
    const int column = LanguageColumn(K.Language());
    if (entry < 1 || entry > TextCount || column < 0 || column > 2)
        return QString();
    return TextTable[entry][column];
}

void Dialogue::InitTexts()
{
    for (int k = 1; k <= TextCount; ++k) {
        TextTable[k][0].clear();
        TextTable[k][1] = TableText(k, Language::German);
        TextTable[k][2] = TableText(k, Language::English);
    }
    // The answers a first run offers.
    Answers = DialogueAnswers{};
    // No language yet: the first tick asks for one.
    K.SetLanguage(Language::Unchosen);
    LanguageAnswer = QStringLiteral("1");
}

const DialogueAnswers& Dialogue::AskQuestions()
{
    // An answer left unused by the ones before it is not asked: light sent by
    // all points at once is only watched forwards.
    for (const QuestionInfo& q : QuestionTable())
        if (q.dialogueAsks && AnswerUsed(q.question, Answers))
            Ask(q.question);
    return Answers;
}

void Dialogue::Ask(Question question)
{
    // The numbers are asked until they read; ReadAnswers then reads them the
    // same way, as the renderer's options and the form do.
    const QuestionInfo& q = QuestionOf(question);
    const QString prompt = Text(q.prompt);
    switch (q.kind) {
    case AnswerKind::Choice:
    case AnswerKind::YesNo:
        K.AskChar(prompt, Answers.*q.letter);
        break;
    case AnswerKind::Real: {
        double real = 0;
        K.AskReal(prompt, Answers.*q.text, real);
        break;
    }
    case AnswerKind::Whole: {
        std::int32_t whole = 0;
        K.AskInteger(prompt, Answers.*q.text, whole);
        break;
    }
    }
}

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
    if (viewer_)
        viewer_->ShowTextFile(K.Program().InfoFileName, 12);
}

void Dialogue::ChooseLanguage(Language language)
{
    K.SetLanguage(language);
    K.Program().InfoFileName = InfoFileFor(language);
    Answers = AnswersInLanguage(Answers, language);
}

} // namespace lumorra
