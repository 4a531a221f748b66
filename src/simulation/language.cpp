// The about text and the choice of language at the first tick.

#include "simulation/simulation.h"

#include <cstdint>

namespace lumorra {

QString Simulation::BuildInfoText() const
{
    // Always the German title: the about text is made before a language is chosen.
    return TextTable[Entry::Title][1] + QStringLiteral(" & ") + QStringLiteral("(Ausgabe für den Physikunterricht)") +
           QStringLiteral(" & & ") + QStringLiteral("Lumorra-Projekt, Arbeitsgruppe Physikdidaktik") +
           QStringLiteral(" & ") + QStringLiteral("Version ") + QStringLiteral("4.0") + QStringLiteral(" vom ") +
           QStringLiteral("28.10.2000");
}

bool Simulation::LanguagePromptDue() const
{
    // Ticks keep coming while the question is open.
    return K.Language == 0 && K.Dialog != nullptr && !K.Dialog->IsVisible();
}

void Simulation::LanguagePrompt()
{
    if (!LanguagePromptDue())
        return;

    std::int32_t choice = 0;
    do {
        K.AskInteger(QStringLiteral("deutsch (1) /  english (2) ?"), LanguageAnswer, choice);
    } while (choice != 1 && choice != 2);

    if (choice == 1) {
        K.Language = 1;
        K.InfoFileName = QStringLiteral("Lumorra.txt");
    } else {
        K.Language = 2;
        Answers.ForwardAnswer = QLatin1Char('y');
        Answers.SimultaneousAnswer = QLatin1Char('y');
        K.InfoFileName = QStringLiteral("eLumorra.txt");
    }
    if (ShowTextFile)
        ShowTextFile(K.InfoFileName, 12);
}

} // namespace lumorra
