#pragma once
// "Animation speichern...": the last started run as a GIF, MP4 or WebM file,
// exported apart from the run on screen by an AnimationJob. The controller
// owns the menu command, the file proposal and the job under way.

#include "kernel/language.h"

#include <QObject>
#include <QSize>
#include <QString>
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

    // The command: asks for the size and a file and starts the export of the
    // last started run, off-screen at that size, in the views shown.
    void Save();
    // The command is open once a run was shown, and while no export is under way.
    void Update();
    void ApplyLanguage(Language language);

    // The export under way or last ended; null when none.
    AnimationJob* Job() const { return job_.get(); }

    // The sizes offered besides the drawing area's: full HD and HD video.
    static constexpr QSize FullHd{1920, 1080};
    static constexpr QSize Hd{1280, 720};
    // The last file written, and the running number of the proposals.
    QString LastFile;
    int Counter = 1;

signals:
    // A refused file or a failed export, to be shown to the user.
    void failed(const QString& message);
    // How an export ended, in the chosen language, for the status bar: where
    // the file went, or that it was cancelled or failed.
    void reported(const QString& message);
    // An export started or ended: the command's state may change.
    void stateChanged();

private:
    // The drawing area as the window measures it.
    QSize DrawingArea() const;
    // The name proposed for the next animation, with its folder.
    QString Proposal() const;
    // The export of the last started run to chosen, at that size.
    void StartJob(QSize size, const QString& chosen, bool proposalTaken, Language language);
    void JobEnded(const QString& chosen, bool proposalTaken, Language language, bool written, const QString& error);

    Kernel& k_;
    QWidget* window_;
    Simulation* sim_ = nullptr;
    QAction* action_;
    std::unique_ptr<AnimationJob> job_;
    bool runSeen_ = false;
    int sizeChoice_ = 0;   // the size last chosen: 0 the drawing area, 1 full HD, 2 HD
};

} // namespace lumorra
