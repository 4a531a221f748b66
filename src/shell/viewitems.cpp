// "Grafik": the views beyond the plan view, each a toggle: the space-time
// diagram, the measurements and the legend.

#include "shell/mainwindow.h"
#include "kernel/language.h"

#include "simulation/simulation.h"

#include <QAction>
#include <QMenu>

namespace lumorra {

void TGrundfenster::CreateViewItems()
{
    const auto toggle = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
        QAction* action = Grafik->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, &TGrundfenster::ViewItemClick);
        return action;
    };
    RaumZeitItem = toggle("RaumZeitItem", QStringLiteral("Raum-Zeit-Diagramm"), QKeySequence(Qt::CTRL | Qt::Key_D));
    MesswerteItem = toggle("MesswerteItem", QStringLiteral("Messwerte"), QKeySequence(Qt::CTRL | Qt::Key_M));
    LegendeItem = toggle("LegendeItem", QStringLiteral("Legende"), QKeySequence(Qt::CTRL | Qt::Key_G));
}

void TGrundfenster::ViewItemClick()
{
    Wake();
    ExtraViews views;
    views.spaceTime = RaumZeitItem->isChecked();
    views.measure = MesswerteItem->isChecked();
    views.legend = LegendeItem->isChecked();
    if (Sim)
        Guarded([&] { Sim->SetViews(views); });
    ShowPicture(false);
}

void TGrundfenster::SetViews(const ExtraViews& views)
{
    RaumZeitItem->setChecked(views.spaceTime);
    MesswerteItem->setChecked(views.measure);
    LegendeItem->setChecked(views.legend);
    if (Sim)
        Sim->SetViews(views);
}

void TGrundfenster::ApplyViewLanguage(int language)
{
    RaumZeitItem->setText(Say(language, "Raum-Zeit-Diagramm", "Space-time diagram"));
    MesswerteItem->setText(Say(language, "Messwerte", "Measurements"));
    LegendeItem->setText(Say(language, "Legende", "Legend"));
    RaumZeitItem->setStatusTip(Say(language, "Unter der Draufsicht: Weltlinien, Aussendung und Lichtwege über der Zeit",
                                   "Below the plan view: worldlines, emission and light paths over time"));
    MesswerteItem->setStatusTip(Say(language, "Eine Tabelle der Längen, Zeiten und Winkel des Bildes",
                                    "A table of the picture's lengths, times and angles"));
    LegendeItem->setStatusTip(Say(language, "Welche Linie was bedeutet", "What each line means"));
}

void TGrundfenster::RulerPress(int x, int y, Qt::MouseButtons buttons)
{
    rulerStart_.reset();
    if (buttons & Qt::LeftButton)
        rulerStart_ = QPoint(x, y);
}

void TGrundfenster::RulerMove(int x, int y, Qt::MouseButtons buttons)
{
    if (!rulerStart_ || !(buttons & Qt::LeftButton) || Sim == nullptr)
        return;
    if (const auto reading = Sim->RulerAt(*rulerStart_, QPoint(x, y)))
        K.StatusRight = RulerText(*reading, K.Language);
}

} // namespace lumorra
