#pragma once
// What the kernel needs of the window it draws for, and of the question dialog.
// The shell implements both with real widgets; tests and the headless renderer
// use fixed stand-ins.

#include "kernel/color.h"
#include "kernel/language.h"

#include <QString>

namespace lumorra {

class KernelHost {
public:
    virtual ~KernelHost() = default;
    virtual int ClientWidth() const = 0;      // client area of the main window, pixels
    virtual int ClientHeight() const = 0;
    virtual int StatusBarHeight() const = 0;  // the status bar at the bottom of the client area
    virtual PackedColor WindowColor() const = 0;  // the window's client colour, which clearing uses
};

// A window of fixed size, for tests and off-screen drawing.
class FixedHost : public KernelHost {
public:
    FixedHost(int width, int height, int statusBar = 0, PackedColor color = Pack(0, 0, 0))
        : width_(width), height_(height), statusBar_(statusBar), color_(color) {}
    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    int StatusBarHeight() const override { return statusBar_; }
    PackedColor WindowColor() const override { return color_; }
    void SetWindowColor(PackedColor color) { color_ = color; }
    void Resize(int width, int height) { width_ = width; height_ = height; }

private:
    int width_, height_, statusBar_;
    PackedColor color_;
};

// Raised out of a question when the user ends the program from the dialog
// ("Abbruch"): the event loop has been told to end, and whoever runs the
// dialogue lets this pass quietly. Not an Error: it is no failure to report.
struct ProgramEnding {
    int exitCode = 0;
};

// The modal question dialog: shows prompt with answer as the default and
// leaves the user's answer in answer, however the dialog was closed. language
// chooses the caption. Cancelling may end the program: then Ask raises
// ProgramEnding.
class QuestionDialog {
public:
    virtual ~QuestionDialog() = default;
    virtual void Ask(const QString& prompt, QString& answer, Language language) = 0;
    virtual bool IsVisible() const = 0;
    // Why the answer just given was refused ("not a number"), shown with the
    // next question only; a dialog without room for it leaves it out.
    virtual void ShowReason(const QString& /*reason*/) {}
};

} // namespace lumorra
