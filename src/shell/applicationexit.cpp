/*
 * Hands the exit code to QCoreApplication, whose exec() then returns it; Exit itself returns at
 * once.
 */
#include "shell/applicationexit.h"

#include <QCoreApplication>

namespace lumorra {

bool ApplicationExit::Exit(int code)
{
    QCoreApplication::exit(code);
    return true;
}

ApplicationExit& ApplicationExit::Instance()
{
    static ApplicationExit exit;
    return exit;
}

} // namespace lumorra
