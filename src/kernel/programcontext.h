#pragma once
// What a program is beyond its picture: the two procedures the window runs,
// the question dialog, the texts about the program and the status it shows.
// The shell owns one (LumorraProgram); an off-screen run and a test make their
// own. The kernel asks its questions through the dialog, clears the caption's
// status with the surface and starts the texts afresh in KernelInit; the
// dialogue and the simulation reach it through the kernel (Kernel::Program).

#include "kernel/statusline.h"

#include <QString>
#include <functional>

namespace lumorra {

class QuestionDialog;

// What one call of the hosted step changed, for the window to show.
struct StepReport {
    bool frameDrawn = false;     // a frame was drawn on the kernel's surface
    bool statusChanged = false;  // the caption status or a status panel changed
    bool keysTaken = false;      // keys were taken from the kernel's key queue
    bool promptDue = false;      // a question is to be asked, after the tick returns
};

struct ProgramContext {
    // "Start": the questions, then the run. Empty until the start-up sets it.
    std::function<void()> InputProcedure;
    // One tick of the program's animation; never waits and never asks.
    std::function<StepReport()> StepProcedure;
    // The modal question dialog, set by whoever shows questions; without one
    // a question leaves its answer as it was.
    QuestionDialog* Dialog = nullptr;

    QString ProgramTitle;   // the executable's name (KernelInit), the window's caption
    QString InfoText;       // the about text; put aside while a text page is shown
    QString InfoFileName;   // the information text file to show
    StatusLine Status;      // the caption's status and the status panels
};

// The executable's file name without its folder and its extension.
QString ProgramTitleFromPath(const QString& path);

} // namespace lumorra
