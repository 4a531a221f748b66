#pragma once
// The toolbar: a new run, the parameter form and the camera picture (the
// menus' own items), then
// the keys of a run as buttons: continuous running or single steps ("e"),
// one picture back and forward, the first and the finished picture (Left,
// Right, Home, End), and slower and faster ("-", "+": the pause between
// pictures). A button sends its key the way the key itself goes, so both do
// exactly the same; the buttons have no shortcuts of their own, since the
// keys are the run's.

#include "kernel/language.h"

#include <QObject>
#include <optional>

class QAction;
class QIcon;
class QMainWindow;
class QToolBar;

namespace lumorra {

class Simulation;

class RunToolBar : public QObject {
    Q_OBJECT
public:
    RunToolBar(QMainWindow* window, QAction* start, QAction* parameters, QAction* camera);

    // The simulation whose run the buttons act on.
    void SetSimulation(const Simulation* sim) { sim_ = sim; }
    // The buttons follow the run: what is open, and what "e" does next.
    void Update();
    void ApplyLanguage(Language language);

signals:
    // A button's key: qtKey for the key-down step (0: none), code for the
    // character step (0: none).
    void runKey(int qtKey, char code);

private:
    QAction* AddButton(const char* name, const QIcon& icon, int qtKey, char code);
    void ShowPlayPause(bool single);

    QMainWindow* window_;
    const Simulation* sim_ = nullptr;
    QToolBar* toolBar_;
    QAction* start_;
    QAction* parameters_;
    QAction* camera_;   // a check item: the button stays down while the picture is on
    QAction* playPause_;
    QAction* firstFrame_;
    QAction* stepBack_;
    QAction* stepForward_;
    QAction* lastFrame_;
    QAction* slower_;
    QAction* faster_;
    Language language_ = Language::German;
    bool shownSingle_ = false;
    std::optional<Language> shownLanguage_;   // of the play button, none before the first
};

} // namespace lumorra
