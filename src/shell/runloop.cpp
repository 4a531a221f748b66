#include "shell/runloop.h"

#include "shell/loopdisplay.h"
#include "shell/loopprogram.h"

#include <algorithm>

namespace lumorra {

RunLoop::RunLoop(Kernel& kernel) : k_(kernel)
{
    timer_.setObjectName(QStringLiteral("Timer"));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TickInterval);
    connect(&timer_, &QTimer::timeout, this, &RunLoop::Tick);
}

void RunLoop::Guarded(const std::function<void()>& part)
{
    try {
        part();
        lastTickError_.clear();
    } catch (const ProgramEnding&) {
        // Ended from a question; the event loop is returning.
        Stop();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        if (message != lastTickError_) {
            lastTickError_ = message;
            if (display_)
                display_->ReportError(message);
        }
    }
}

void RunLoop::Tick()
{
    bool active = false;
    if (refreshDue_) {
        refreshDue_ = false;
        active = display_ ? display_->RefreshStatus() : false;
    }
    if (stepEnabled_ && k_.Program().StepProcedure) {
        StepReport report;
        Guarded([&] { report = k_.Program().StepProcedure(); });
        if (report.frameDrawn) {
            ++framesDrawn_;
            // Painted at once: the next frame may follow within a millisecond.
            // A frame drawn over one still waiting for its paint was never seen.
            frameAwaitingPaint_ = true;
            if (display_)
                display_->ShowFrame();
        }
        // A key the step took may have changed what the window shows beside
        // the panels (the pause, single steps): brought up to date on the next tick.
        if (report.statusChanged || report.keysTaken)
            refreshDue_ = true;
        if (report.promptDue)
            QueuePrompt();
        active = active || report.frameDrawn || report.statusChanged || report.keysTaken;
    }
    Schedule(active);
}

void RunLoop::QueuePrompt()
{
    if (promptQueued_ || program_ == nullptr)
        return;
    promptQueued_ = true;
    // A modal question runs an event loop of its own; asked inside the tick it
    // would hold the tick open for as long as it is shown.
    QTimer::singleShot(0, this, [this] {
        promptQueued_ = false;
        Guarded([this] {
            if (program_)
                program_->ShowPrompt();
        });
        Wake();
    });
}

void RunLoop::Schedule(bool active)
{
    const Clock::TimePoint now = k_.Time().Now();
    if (active || !idleSince_)
        idleSince_ = now;
    if (active) {
        WakeTimer();
        return;
    }
    if (now - *idleSince_ < IdleBeforeRest)
        return;
    // Resting, but not past the moment the next frame falls due.
    int interval = RestingInterval;
    if (program_) {
        if (const auto due = program_->NextDue()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
            interval = int(std::clamp<long long>(wait, TickInterval, RestingInterval));
        }
    }
    if (timer_.interval() != interval)
        timer_.setInterval(interval);
}

void RunLoop::Wake()
{
    refreshDue_ = true;
    WakeTimer();
}

void RunLoop::WakeTimer()
{
    idleSince_ = k_.Time().Now();
    if (timer_.interval() != TickInterval)
        timer_.setInterval(TickInterval);
}

void RunLoop::ImagePainted(const QImage* image)
{
    // Only a paint of the image the step draws on shows its frame.
    if (frameAwaitingPaint_ && k_.Surface() && image == &k_.Surface()->image()) {
        ++framesShown_;
        frameAwaitingPaint_ = false;
    }
}

} // namespace lumorra
