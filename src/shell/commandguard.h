#pragma once
// Runs the window's commands and shows what they raise: one message box at a
// time, titled with the program's title; an error raised while a box is open
// is not shown again.

#include <QString>
#include <functional>

class QWidget;

namespace lumorra {

class Kernel;
class RunLoop;

class CommandGuard {
public:
    // window: the parent of the message box.
    CommandGuard(const Kernel& kernel, RunLoop& loop, QWidget* window);

    // Wakes the run loop, runs the command and reports what it raises.
    void Run(const std::function<void()>& command);
    void Report(const QString& message);
    // Message boxes shown so far.
    int Shown() const { return shown_; }

private:
    const Kernel& k_;
    RunLoop& loop_;
    QWidget* window_;
    bool boxOpen_ = false;
    int shown_ = 0;
};

} // namespace lumorra
