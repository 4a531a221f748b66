// "Hilfe": the key help (F1), which shows the information text of the chosen
// language beside the window at any time, also while a run goes on; the about
// box; and F10, which opens the menu bar as desktop programs do.

#include "shell/mainwindow.h"

#include "kernel/language.h"
#include "shell/keyhelp.h"
#include "dialogue/dialogue.h"
#include "dialogue/language.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace lumorra {

void MainWindow::CreateHelpMenu()
{
    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
    keyHelpAction_ = helpMenu_->addAction(QStringLiteral("Tastenhilfe"));
    keyHelpAction_->setObjectName(QStringLiteral("keyHelpAction"));
    keyHelpAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(keyHelpAction_, &QAction::triggered, this, &MainWindow::ShowKeyHelp);
    aboutAction_ = helpMenu_->addAction(QStringLiteral("Über Lumorra"));
    aboutAction_->setObjectName(QStringLiteral("aboutAction"));
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAbout);

    // F10 opens the first menu; its keys then move through the menus.
    menuBarAction_ = new QAction(this);
    menuBarAction_->setObjectName(QStringLiteral("menuBarAction"));
    menuBarAction_->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuBarAction_);
    connect(menuBarAction_, &QAction::triggered, this, [this] {
        Wake();
        menuBar()->setActiveAction(actionMenu_->menuAction());
    });
}

void MainWindow::ShowKeyHelp()
{
    Guarded([this] {
        // The information file of the chosen language, as the language prompt shows it.
        const Language language = k_.Language == Language::English ? Language::English : Language::German;
        const QString name = InfoFileFor(language);
        const QString path = LocateTextFile(name);
        if (path.isEmpty())
            throw Error(Say(language, "Die Tastenhilfe %1 ist nicht zu finden.", "The key help %1 cannot be found.")
                            .arg(name)
                            .toStdString());
        const QStringList lines = ReadTextLines(path);
        if (keyHelp_ == nullptr)
            keyHelp_ = new KeyHelp(this);
        keyHelp_->Show(lines, language);
    });
}

void MainWindow::ShowAbout()
{
    Wake();
    HideInformation();
    const Language language = k_.Language == Language::English ? Language::English : Language::German;
    // The about text, also while a text page has parked it.
    QString about = pages_.TextPageShown ? pages_.SavedInfoText : k_.InfoText;
    // InfoText is made in German before a language is chosen; English has its own lines.
    if (language == Language::English && sim_ != nullptr)
        about = sim_->Dialogue().AboutText(language);
    QStringList lines;
    for (const QString& line : SplitInfoText(about))
        lines << line.trimmed();
    QMessageBox box(QMessageBox::Information, Say(language, "Über Lumorra", "About Lumorra"),
                    lines.join(QLatin1Char('\n')), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.exec();
}

} // namespace lumorra
