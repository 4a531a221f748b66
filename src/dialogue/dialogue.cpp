// The parameter dialogue: the text table, the default answers and the
// questions of "Start".

#include "dialogue/dialogue.h"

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
    DialogueAnswers& a = Answers;
    K.AskChar(Text(Entry::AskObject), a.ObjectAnswer);
    K.AskChar(Text(Entry::AskSimultaneous), a.SimultaneousAnswer);
    K.AskChar(Text(Entry::AskFlight), a.FlightAnswer);
    K.AskChar(Text(Entry::AskRelativistic), a.RelativisticAnswer);
    // Light sent by all points at once is only watched forwards: not asked then.
    if (!AnswerIsYes(a.SimultaneousAnswer))
        K.AskChar(Text(Entry::AskForward), a.ForwardAnswer);

    // The numbers are asked until they read; ReadAnswers then reads them the
    // same way, as the renderer's options and the form do.
    double real = 0;
    K.AskReal(Text(Entry::AskLength), a.LengthAnswer, real);
    K.AskReal(Text(Entry::AskVelocity), a.VelocityAnswer, real);
    K.AskReal(Text(Entry::AskPosition), a.PositionAnswer, real);
    std::int32_t whole = 0;
    K.AskInteger(Text(Entry::AskRayCount), a.RayCountAnswer, whole);
    K.AskInteger(Text(Entry::AskPictureCount), a.PictureCountAnswer, whole);
    K.AskInteger(Text(Entry::AskPause), a.PauseAnswer, whole);
    return a;
}

} // namespace lumorra
