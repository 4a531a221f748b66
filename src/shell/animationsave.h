#pragma once
// "Animation speichern...": the last started run as a GIF, MP4 or WebM file,
// exported apart from the run on screen by an AnimationJob. The controller
// owns the menu command, the file proposal and the job under way.

#include "kernel/language.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace lumorra {

class AnimationJob;
class Kernel;
class Simulation;

class AnimationExport : public QObject {
    Q_OBJECT
public:
    // window: the parent of the file dialog and of the progress dialog.
    AnimationExport(Kernel& kernel, QWidget* window);
    ~AnimationExport() override;

    void SetSimulation(Simulation* sim) { sim_ = sim; }
    QAction* Action() const { return action_; }

    // The command: asks for a file and starts the export of the last started
    // run, off-screen at the drawing area's size, in the views shown.
    void Save();
    // The command is open once a run was shown, and while no export is under way.
    void Update();
    void ApplyLanguage(Language language);

    // The export under way or last ended; null when none.
    AnimationJob* Job() const { return job_.get(); }

    // The file dialog: gets the proposed name, returns the chosen one or
    // empty when cancelled. Tests put their own here.
    std::function<QString(const QString&)> ChooseFile;
    // The last file written, and the running number of the proposals.
    QString LastFile;
    int Counter = 1;

signals:
    // A refused file or a failed export, to be shown to the user.
    void failed(const QString& message);
    // An export started or ended: the command's state may change.
    void stateChanged();

private:
    Kernel& k_;
    QWidget* window_;
    Simulation* sim_ = nullptr;
    QAction* action_;
    std::unique_ptr<AnimationJob> job_;
    bool runSeen_ = false;
};

} // namespace lumorra
