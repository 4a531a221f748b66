#pragma once
// The commands that start a run: "Start", the questions one by one, and
// "Parameter...", all answers in one form with a live preview of the
// velocity on a finished picture. They start runs of the window's simulation
// and tell the window when the picture and the run changed.

#include "picture/look.h"

#include <QObject>
#include <QString>

class QWidget;

namespace lumorra {

class CommandGuard;
class InformationPages;
class Kernel;
class RunControls;
class RunLoop;
class Simulation;

class RunCommands : public QObject {
    Q_OBJECT
public:
    // window: the form's parent.
    RunCommands(Kernel& kernel, RunLoop& loop, InformationPages& pages, RunControls& controls, CommandGuard& guard,
                QWidget* window);

    // The simulation the runs start in, and where the form finds its presets.
    void SetSimulation(Simulation* sim, const QString& builtInPresets, const QString& userPresets);

    // "Start": the step waits while the questions are asked; a refused start
    // leaves it off until a Start completes.
    void StartByQuestions();
    // "Parameter...": a run from the form's answers; a cancelled form brings
    // back the run its preview replaced.
    void EditParameters();

signals:
    // The picture changed; now: to be painted at once.
    void pictureChanged(bool now);
    // The run changed: the slider and the commands follow it.
    void runChanged();
    // The form's preset asks for the fitted view.
    void fitViewWanted();
    // The form's preset marks what the object hides.
    void visibilityWanted();
    // The form's style differs from the one shown: the window chooses it as its menu would.
    void styleWanted(PictureStyle style);
    // A run began from the questions or the form.
    void runStarted();

private:
    // The form's answers as a new run, begun at its first frame as "Start" leaves it.
    void StartFromForm();

    Kernel& k_;
    RunLoop& loop_;
    InformationPages& pages_;
    RunControls& controls_;
    CommandGuard& guard_;
    QWidget* window_;
    Simulation* sim_ = nullptr;
    QString builtInPresets_, userPresets_;
    // The broken presets' message the form showed last: told once per start.
    QString presetWarningShown_;
};

} // namespace lumorra
