#pragma once
// The run loop: a timer whose ticks call the hosted step and show what the
// step reports it changed: a frame drawn, the caption or a status panel, a
// question due. It never waits inside a tick: a step that is not due draws
// nothing and returns, so keys, menus, resizing and closing are handled
// between ticks at once; a question the step reports due is asked after the
// tick has returned.
//
// A loop that ticks every millisecond costs a few percent of a core even when
// nothing happens, so after half a second in which no tick changed anything
// (no frame, no caption or panel text, no key taken) it rests at a longer
// interval; any key, click, command or change wakes it. Resting, it still
// wakes in time for the next frame the step has fallen due.

#include "kernel/kernel.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace lumorra {

class LoopDisplay;
class LoopProgram;

class RunLoop : public QObject {
public:
    static constexpr int TickInterval = 1;       // ms
    static constexpr int RestingInterval = 15;   // ms
    static constexpr std::chrono::milliseconds IdleBeforeRest{500};

    explicit RunLoop(Kernel& kernel);

    // The window: its status is brought up to date on the tick after the
    // step reported a change or took keys, and after each Wake. Without one
    // nothing is shown.
    void SetDisplay(LoopDisplay* display) { display_ = display; }
    // The hosted program's prompt and pace. Without one no prompt is asked and
    // a resting loop waits its full interval.
    void SetProgram(LoopProgram* program) { program_ = program; }

    // The step is called while enabled; "Start" disables it while its dialogue runs.
    bool StepEnabled() const { return stepEnabled_; }
    void SetStepEnabled(bool on) { stepEnabled_ = on; }

    // One tick: caption and panels when due, then the step while StepEnabled.
    // An error of the step is reported once, not again on the ticks that
    // repeat it.
    void Tick();
    // Back to a tick every millisecond; caption and panels are brought up to
    // date on the next tick.
    void Wake();
    bool Resting() const { return timer_.interval() != TickInterval; }
    int Interval() const { return timer_.interval(); }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    bool IsActive() const { return timer_.isActive(); }
    const QTimer& Timer() const { return timer_; }

    // Frames the step drew, and frames of those that reached the screen.
    long FramesDrawn() const { return framesDrawn_; }
    long FramesShown() const { return framesShown_; }
    // Called by the widgets that show a surface image, after painting it.
    void ImagePainted(const QImage* image);

private:
    void Schedule(bool active);
    // Back to a tick every millisecond, the half second of idling anew.
    void WakeTimer();
    // Runs part of a tick (or the question after it): ends quietly on
    // ProgramEnding, reports another error once.
    void Guarded(const std::function<void()>& part);
    // The question the step reported due, once, after the tick returns.
    void QueuePrompt();

    Kernel& k_;
    LoopDisplay* display_ = nullptr;
    LoopProgram* program_ = nullptr;
    QTimer timer_;
    std::optional<Clock::TimePoint> idleSince_;
    QString lastTickError_;
    bool stepEnabled_ = true;
    bool refreshDue_ = true;
    bool promptQueued_ = false;
    long framesDrawn_ = 0, framesShown_ = 0;
    bool frameAwaitingPaint_ = false;   // a frame was drawn and no paint has shown it yet
};

} // namespace lumorra
