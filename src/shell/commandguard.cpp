/*
 * Runs a command inside a try block, so that a std::exception ends in a message box instead of
 * reaching the caller.
 */
#include "shell/commandguard.h"

#include "kernel/kernel.h"
#include "shell/runloop.h"

#include <QMessageBox>

#include <exception>

namespace lumorra {

CommandGuard::CommandGuard(const Kernel& kernel, RunLoop& loop, QWidget* window)
    : k_(kernel), loop_(loop), window_(window)
{
}

void CommandGuard::Run(const std::function<void()>& command)
{
    loop_.Wake();
    try {
        command();
    } catch (const std::exception& e) {
        Report(QString::fromUtf8(e.what()));
    }
}

void CommandGuard::Report(const QString& message)
{
    // critical() runs an event loop of its own, so another command can fail while the box is open.
    if (boxOpen_)
        return;
    boxOpen_ = true;
    ++shown_;
    QMessageBox::critical(window_, k_.Program().ProgramTitle, message);
    boxOpen_ = false;
}

} // namespace lumorra
