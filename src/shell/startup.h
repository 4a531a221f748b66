#pragma once
// The program as a whole: its state objects in start-up order, the start-up
// sequence, and the run.

#include "kernel/kernel.h"
#include "kernel/programcontext.h"
#include "shell/commandline.h"
#include "shell/loopprogram.h"
#include "shell/mainwindow.h"
#include "shell/questiondialog.h"
#include "simulation/simulation.h"

#include <memory>
#include <optional>

namespace lumorra {

// The shell's start-up defaults: empty procedure slots and the information
// file named after the program (/usr/bin/Lumorra gives Lumorra.txt).
void ShellInit(ProgramContext& program, const QString& executablePath);

class LumorraProgram : public LoopProgram {
public:
    // The kernel's and the shell's start-up, for a program at executablePath.
    explicit LumorraProgram(const QString& executablePath);
    ~LumorraProgram() override;

    // Everything the entry does before the message loop: texts, about text,
    // main window and question dialog, bitmap mode, window colour black,
    // cleared surface, the two procedures in their slots; shows the window.
    // The command line's answers become the dialogue's defaults; a language
    // given there skips the prompt and the information page, and a start
    // runs the answers as soon as a language is chosen.
    void StartUp(const LaunchOptions& launch = {}, const DialogueAnswers& answers = {});

    // "frames drawn N, shown M" on standard error when LUMORRA_FRAME_STATS is set.
    void ReportFrameStats() const;

    FixedHost BootHost{0, 0};  // the kernel's host until the window exists
    // The procedures, the question dialog, the texts and the status: the
    // start-up sets the procedures and the dialog, the kernel and the
    // simulation the rest (Kernel::Program).
    ProgramContext Program;
    Kernel K;
    Simulation S;
    std::unique_ptr<MainWindow> Window;
    std::unique_ptr<TEingabeDialog> EingabeDialog;

private:
    // LoopProgram: the language prompt, and the simulation's pace.
    void ShowPrompt() override;
    std::optional<Clock::TimePoint> NextDue() override;

    // Once a language is chosen: the command line's answers over the prompt's
    // English defaults, and its start.
    void LanguageChosen();

    // The command line's run, once the window is laid out; true when it took
    // a text page off the surface.
    bool StartLaunchRun();

    LaunchOptions launch_;
    DialogueAnswers launchAnswers_;
    bool languageHandled_ = false;
    bool startPending_ = false;
};

// The program: start-up, message loop, shut-down. Returns the exit code.
int RunLumorra(int argc, char** argv);

} // namespace lumorra
