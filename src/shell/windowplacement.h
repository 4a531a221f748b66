#pragma once
// Where the main window stands on the screen: a window manager maximizes a
// new window a little after showing it; without one (a bare X server, where
// the window also has no frame) the window takes the screen itself at its
// first expose. And whether its size has settled, so that a scene laid out
// now fits the window the user sees.

#include "kernel/clock.h"

#include <QObject>

class QWidget;

namespace lumorra {

class Kernel;

class WindowPlacement : public QObject {
public:
    // kernel: its clock times the resizes.
    WindowPlacement(const Kernel& kernel, QWidget* window);

    // The window was shown: its first expose is watched for.
    void Shown();
    // The window's size changed now.
    void Resized();
    // Shown, and its size unchanged for a moment.
    bool Settled() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const Kernel& k_;
    QWidget* window_;
    bool exposeWatched_ = false;
    bool maximizeChecked_ = false;
    Clock::TimePoint lastResize_{};
};

} // namespace lumorra
