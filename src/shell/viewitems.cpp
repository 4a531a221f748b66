// "Grafik": the views beyond the plan view, each a toggle: the space-time
// diagram, the measurements and the legend; the projector's look; and the
// ruler, a drag over the picture.

#include "shell/mainwindow.h"
#include "kernel/language.h"

#include "simulation/simulation.h"

#include <QAction>
#include <QMenu>

namespace lumorra {

// Appends the four toggles to pictureMenu_, which must therefore exist before this is called.
void MainWindow::CreateViewItems()
{
    const auto toggle = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
        QAction* action = pictureMenu_->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setShortcut(shortcut);
        // triggered fires when the user picks the item but not on setChecked, so SetViews and
        // SetLook can set the check marks without running a command.
        connect(action, &QAction::triggered, this, &MainWindow::ToggleViews);
        return action;
    };
    spaceTimeAction_ = toggle("spaceTimeAction", QStringLiteral("Raum-Zeit-Diagramm"), QKeySequence(Qt::CTRL | Qt::Key_D));
    measurementsAction_ = toggle("measurementsAction", QStringLiteral("Messwerte"), QKeySequence(Qt::CTRL | Qt::Key_M));
    legendAction_ = toggle("legendAction", QStringLiteral("Legende"), QKeySequence(Qt::CTRL | Qt::Key_G));
    projectorAction_ = toggle("projectorAction", QStringLiteral("Projektor"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    // The helper has just tied this item to ToggleViews like the others. The projector is set by
    // its own call, not through ExtraViews, so the connection is swapped; left in place, one click
    // would run both handlers.
    disconnect(projectorAction_, &QAction::triggered, this, &MainWindow::ToggleViews);
    connect(projectorAction_, &QAction::triggered, this, &MainWindow::ToggleProjector);
}

void MainWindow::ToggleProjector()
{
    Wake();
    if (sim_)
        Guarded([this] { sim_->SetProjector(projectorAction_->isChecked()); });
    ShowPicture(false);
}

// Brings the menu and the simulation to a given look, without waking the loop or showing the
// picture itself.
void MainWindow::SetLook(const PictureLook& look)
{
    // ToggleColour flips the mode, so it may run only when the wanted mode differs. ColorMode 0
    // counts as black and white: with blackWhite true and mode 1, true != false toggles; with mode
    // 0, true != true leaves it alone.
    if (look.blackWhite != (k_.ColorMode() == 0))
        ToggleColour();
    projectorAction_->setChecked(look.projector);
    if (sim_)
        sim_->SetProjector(look.projector);
}

// Runs for whichever view item was clicked and reads all three check marks, because SetViews takes
// the whole set and not a single change.
void MainWindow::ToggleViews()
{
    Wake();
    ExtraViews views;
    views.spaceTime = spaceTimeAction_->isChecked();
    views.measure = measurementsAction_->isChecked();
    views.legend = legendAction_->isChecked();
    if (sim_)
        Guarded([&] { sim_->SetViews(views); });
    ShowPicture(false);
}

// The reverse of ToggleViews: the check marks follow the given views. They are set even without a
// simulation, so the next ToggleViews starts from them.
void MainWindow::SetViews(const ExtraViews& views)
{
    spaceTimeAction_->setChecked(views.spaceTime);
    measurementsAction_->setChecked(views.measure);
    legendAction_->setChecked(views.legend);
    if (sim_)
        sim_->SetViews(views);
}

void MainWindow::ApplyViewLanguage(Language language)
{
    spaceTimeAction_->setText(Say(language, "Raum-Zeit-Diagramm", "Space-time diagram"));
    measurementsAction_->setText(Say(language, "Messwerte", "Measurements"));
    legendAction_->setText(Say(language, "Legende", "Legend"));
    spaceTimeAction_->setStatusTip(Say(language, "Unter der Draufsicht: Weltlinien, Aussendung und Lichtwege über der Zeit",
                                       "Below the plan view: worldlines, emission and light paths over time"));
    measurementsAction_->setStatusTip(Say(language, "Eine Tabelle der Längen, Zeiten und Winkel des Bildes",
                                          "A table of the picture's lengths, times and angles"));
    legendAction_->setStatusTip(Say(language, "Welche Linie was bedeutet", "What each line means"));
    projectorAction_->setText(Say(language, "Projektor", "Projector"));
    projectorAction_->setStatusTip(Say(language, "Dickere Linien, größere Schrift und helle Achsen für den Beamer",
                                       "Thicker lines, larger letters and bright axes for a projector"));
}

void MainWindow::RulerStarted(QPoint at)
{
    rulerStart_ = at;
}

// The start point stays as it was, so each move of a drag measures from the same place. Without a
// start or a simulation nothing happens, and when RulerAt gives no reading the status text stays
// as it is.
void MainWindow::RulerMoved(QPoint to)
{
    if (!rulerStart_ || sim_ == nullptr)
        return;
    if (const auto reading = sim_->RulerAt(*rulerStart_, to)) {
        k_.Program().Status.SetRight(RulerText(*reading, k_.Language()));
        Wake();
    }
}

} // namespace lumorra
