/*
 * Puts a maximized window onto the available screen area at its first expose when no frame
 * surrounds it, and tells whether the window's size has come to rest. Shown installs this object
 * as event filter on the native handle, and eventFilter makes the one placement check. Resized
 * only stores a time, which Settled compares with the clock.
 */
#include "shell/windowplacement.h"

#include "kernel/kernel.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace lumorra {

WindowPlacement::WindowPlacement(const Kernel& kernel, QWidget* window) : QObject(window), k_(kernel), window_(window) {}

void WindowPlacement::Shown()
{
    if (!exposeWatched_ && window_->windowHandle()) {
        // The first expose tells whether a window manager placed the window.
        window_->windowHandle()->installEventFilter(this);
        exposeWatched_ = true;
    }
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window_->windowHandle() && e->type() == QEvent::Expose) {
        // Without a window manager nobody maximizes the window: take the screen ourselves.
        if (!maximizeChecked_ && window_->isVisible()) {
            // Set before the geometry changes, so a later expose never repeats the check.
            maximizeChecked_ = true;
            const QScreen* s = window_->screen();
            // Equal frame and window geometry means no decorations surround the window.
            if (window_->isMaximized() && s && window_->frameGeometry() == window_->geometry()
                && window_->geometry() != s->availableGeometry())
                window_->setGeometry(s->availableGeometry());
        }
    }
    return QObject::eventFilter(watched, e);
}

void WindowPlacement::Resized()
{
    lastResize_ = k_.Time().Now();
}

bool WindowPlacement::Settled() const
{
    return window_->windowHandle() && window_->windowHandle()->isExposed()
           && k_.Time().Now() - lastResize_ > std::chrono::milliseconds(200);
}

} // namespace lumorra
