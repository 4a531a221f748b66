/*
 * Shows the key help and the about box in the chosen language, with German standing in until one
 * is chosen. The key help runs through the command guard, so a missing file ends in a message box;
 * the about box calls the run loop itself.
 */
#include "shell/helpcommands.h"

#include "dialogue/dialogue.h"
#include "dialogue/languagechoice.h"
#include "kernel/error.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "shell/commandguard.h"
#include "shell/informationpages.h"
#include "shell/keyhelp.h"
#include "shell/pages.h"
#include "shell/runloop.h"
#include "simulation/simulation.h"

#include <QMessageBox>

namespace lumorra {

HelpCommands::HelpCommands(const Kernel& kernel, RunLoop& loop, CommandGuard& guard, InformationPages& pages,
                           QWidget* window)
    : QObject(window), k_(kernel), loop_(loop), guard_(guard), pages_(pages), window_(window)
{
    setObjectName(QStringLiteral("helpCommands"));
}

void HelpCommands::ShowKeyHelp()
{
    guard_.Run([this] {
        // The help of the chosen language; the information file stays the start page's.
        const Language language = k_.Language() == Language::English ? Language::English : Language::German;
        const QString name = HelpFileFor(language);
        // Looked up and read at each call, so the help follows a change of language.
        const QString path = LocateTextFile(name);
        if (path.isEmpty())
            throw Error(Say(language, "Die Hilfe %1 ist nicht zu finden.", "The help %1 cannot be found.")
                            .arg(name)
                            .toStdString());
        const QStringList lines = ReadTextLines(path);
        // Made on first use, after the file has been read, and kept for later calls.
        if (keyHelp_ == nullptr)
            keyHelp_ = new KeyHelp(window_);
        keyHelp_->Show(lines, language);
    });
}

void HelpCommands::ShowAbout()
{
    // Run() of the guard would wake the loop; this command does not go through it.
    loop_.Wake();
    // Takes away the information box only. A text page stays, which is why its saved text is
    // considered below.
    pages_.Hide();
    const Language language = k_.Language() == Language::English ? Language::English : Language::German;
    // The about text, also while a text page has parked it.
    const TextPageState& pages = pages_.TextPages();
    QString about = pages.TextPageShown ? pages.SavedInfoText : k_.Program().InfoText;
    // InfoText is made in German before a language is chosen; English has its own lines.
    if (language == Language::English && sim_ != nullptr)
        about = sim_->Dialogue().AboutText(language);
    QStringList lines;
    // Each line loses its outer blanks before the lines are joined for the message box.
    for (const QString& line : SplitInfoText(about))
        lines << line.trimmed();
    QMessageBox box(QMessageBox::Information, Say(language, "Über Lumorra", "About Lumorra"),
                    lines.join(QLatin1Char('\n')), QMessageBox::Ok, window_);
    box.setObjectName(QStringLiteral("aboutBox"));
    // Blocks until the box is closed, so the box can live on the stack.
    box.exec();
}

} // namespace lumorra
