#pragma once
// The program started in the test's own process as its main() starts it:
// its command line, its dialogs answered by a fresh responder, and both its
// ways out noted instead of ending the test.

#include "dialogue/presets.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QStringList>
#include <QtTest>

#include <memory>

// How the program finds its presets.
enum class Presets { None, Shipped };

// True once the window is shown, and when activate, also active. R: the
// test's own answers to the program's dialogs.
template <class R>
bool StartProgram(std::unique_ptr<R>& responder, NotedExit& exit,
                         std::unique_ptr<lumorra::LumorraProgram>& program, const QStringList& args,
                         Presets presets = Presets::None, bool activate = true)
{
    using namespace lumorra;
    responder = std::make_unique<R>();
    LaunchOptions launch = ParseLaunchArguments(args);
    // The shipped presets, as the program finds them in its data folder.
    const QList<Preset> known = presets == Presets::Shipped
        ? LoadPresets(QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini"), QString()).presets
        : QList<Preset>();
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp(launch, LaunchAnswers(launch, known));
    program->EingabeDialog->SetProgramExit(exit);
    MainWindow* window = program->Window.get();
    window->SetProgramExit(exit);
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    if (!activate)
        return true;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
