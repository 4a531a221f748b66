#pragma once
// "Hilfe": the help (F1), which shows the help text of the chosen language
// beside the window at any time, also while a run goes on; and the about box.

#include <QObject>

class QWidget;

namespace lumorra {

class CommandGuard;
class InformationPages;
class Kernel;
class KeyHelp;
class RunLoop;
class Simulation;

class HelpCommands : public QObject {
    Q_OBJECT
public:
    // window: the parent of the key help and the about box.
    HelpCommands(const Kernel& kernel, RunLoop& loop, CommandGuard& guard, InformationPages& pages, QWidget* window);

    // The simulation whose dialogue has the about text in English.
    void SetSimulation(const Simulation* sim) { sim_ = sim; }

    void ShowKeyHelp();
    void ShowAbout();

private:
    const Kernel& k_;
    RunLoop& loop_;
    CommandGuard& guard_;
    InformationPages& pages_;
    QWidget* window_;
    const Simulation* sim_ = nullptr;
    KeyHelp* keyHelp_ = nullptr;
};

} // namespace lumorra
