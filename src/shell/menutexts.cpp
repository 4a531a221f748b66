// The captions of the menus in the chosen language: German as the program
// has always had them (also before a language is chosen), English when
// English is chosen. The menus open with Alt and their underlined letter.

#include "shell/mainwindow.h"

#include "kernel/language.h"
#include "shell/emptyhint.h"

#include <QAction>
#include <QMenu>

namespace lumorra {

QString MainWindow::ColourItemText() const
{
    // The item keeps the original's caption logic: it names the mode the
    // surface stands in after the next toggle or the one it is in.
    if (appliedLanguage_ != Language::English)
        return surface_->ColorItemCaption;
    return surface_->ColorItemCaption == QStringLiteral("farbig") ? QStringLiteral("colour")
                                                                  : QStringLiteral("black and white");
}

void MainWindow::ApplyMenuLanguage(Language language)
{
    actionMenu_->setTitle(Say(language, "&Aktion", "&Action"));
    startAction_->setText(QStringLiteral("Start"));
    parametersAction_->setText(Say(language, "Parameter...", "Parameters..."));
    informationAction_->setText(QStringLiteral("Information"));
    quitAction_->setText(Say(language, "Ende", "Quit"));

    pictureMenu_->setTitle(Say(language, "&Grafik", "&Graphics"));
    colourAction_->setText(ColourItemText());
    clearAction_->setText(Say(language, "Grafik löschen", "Clear picture"));
    bitmapAction_->setText(Say(language, "Grafik in Bitmap", "Draw into bitmap"));
    copyToClipboardAction_->setText(Say(language, "Bitmap -> ClipBoard", "Bitmap -> Clipboard"));
    pasteFromClipboardAction_->setText(QStringLiteral("Clipboard -> Bitmap"));
    savePictureAction_->setText(Say(language, "Grafik speichern", "Save picture"));
    loadPictureAction_->setText(Say(language, "Grafik laden", "Load picture"));

    helpMenu_->setTitle(Say(language, "&Hilfe", "&Help"));
    keyHelpAction_->setText(Say(language, "Tastenhilfe", "Key help"));
    aboutAction_->setText(Say(language, "Über Lumorra", "About Lumorra"));
    emptyHint_->ApplyLanguage(language);
}

} // namespace lumorra
