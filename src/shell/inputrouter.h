#pragma once
// Where the window's keys and mouse presses go. A key press is taken in two
// steps, as the window always has: the key-down step (every key: Left, Right,
// Home and End to the time controls, the function, cursor and editing keys
// into the key queue) and the character step (each code the key typed into
// the key queue). A menu shortcut queues nothing. A key or a click takes the
// information page, the window's status message and (a typed key or a click)
// a text page away. A left-button drag over the picture is the ruler: it
// reads distances and times into the right status panel. While the camera
// picture is on, the mouse on it (or on the plan view's outline) marks the
// point it shows in every view and reads it into the status bar.

#include <QObject>
#include <QPoint>
#include <optional>

class QKeyEvent;
class QMainWindow;

namespace lumorra {

class InformationPages;
class Kernel;
class RunControls;
class RunLoop;
class Simulation;
class StatusArea;

class InputRouter : public QObject {
    Q_OBJECT
public:
    // window: whose menus and own actions hold the shortcuts.
    InputRouter(Kernel& kernel, RunLoop& loop, RunControls& controls, InformationPages& pages, StatusArea& status,
                QMainWindow* window);

    // The simulation the ruler reads and draws on, and the mouse points in.
    void SetSimulation(Simulation* sim) { sim_ = sim; }

    // A key pressed in the window.
    void KeyPressed(const QKeyEvent* e);
    // A shortcut is coming: it never reaches KeyPressed, but it is a key down all the same.
    void ShortcutComing();
    // A key of the run sent from a button: what the key itself does. qtKey 0
    // skips the key-down step, code 0 the character step.
    void RunKey(int qtKey, char code);
    // A mouse press on the picture or the client area.
    void PicturePressed();
    void RulerStarted(QPoint at);
    void RulerMoved(QPoint to);
    // The mouse over the picture with no button held, and off it.
    void PointerMoved(QPoint at);
    void PointerLeft();

signals:
    // The picture changed; now: to be painted at once.
    void pictureChanged(bool now);

private:
    bool IsShortcut(const QKeyEvent* e) const;
    void KeyDown(int qtKey);
    void KeyTyped(unsigned char code);

    Kernel& k_;
    RunLoop& loop_;
    RunControls& controls_;
    InformationPages& pages_;
    StatusArea& status_;
    QMainWindow* window_;
    Simulation* sim_ = nullptr;
    std::optional<QPoint> rulerStart_;   // where the ruler's drag began
    bool pointing_ = false;              // the status bar reads a pointed point
};

} // namespace lumorra
