/*
 * Runs one export on a worker thread, while a 50 ms timer on the window's thread carries its state
 * to the dialog and to the ended signal. Progress and the cancel request cross between the threads
 * as atomics. The result lies in written_ and error_, plain members that may be read only after
 * finished_ is set and the thread joined.
 */
#include "shell/animationjob.h"

#include "shell/titlewidth.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace lumorra {

AnimationJob::AnimationJob(const ParameterSet& p, Language language, QSize area, const QString& path,
                           const ExportOptions& options, QWidget* parent)
{
    dialog_ = new QProgressDialog(parent);
    dialog_->setObjectName(QStringLiteral("AnimationProgress"));
    SetWholeTitle(*dialog_, Say(language, "Animation speichern", "Save animation"));
    dialog_->setLabelText(Say(language, "%1 wird geschrieben ...", "Writing %1 ...").arg(QFileInfo(path).fileName()));
    dialog_->setCancelButtonText(Say(language, "Abbrechen", "Cancel"));
    // Not modal: the run on screen and its window stay in use meanwhile.
    dialog_->setWindowModality(Qt::NonModal);
    // Progress can reach the maximum before the worker has set finished_, so the dialog must not
    // close itself; Poll hides it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setRange(0, 0);
    connect(dialog_, &QProgressDialog::canceled, this, [this] { Cancel(); });
    dialog_->show();

    worker_ = std::thread([this, p, language, area, path, options] {
        try {
            ExportTargets targets;
            targets.animation = path;
            written_ = ExportRun(
                           p, language, area, targets, options,
                           [this](std::int64_t done, std::int64_t total) {
                               done_.store(done);
                               total_.store(total);
                           },
                           [this] { return cancel_.load(); })
                           .completed;
        } catch (...) {
            error_ = std::current_exception();
        }
        // Stored last, after success and failure alike, so that Poll finds written_ and error_
        // complete.
        finished_.store(true);
    });
    connect(&poll_, &QTimer::timeout, this, &AnimationJob::Poll);
    poll_.start(50);
}

AnimationJob::~AnimationJob()
{
    // The thread uses this object's members, so it has to be joined before they are destroyed.
    Cancel();
    if (worker_.joinable())
        worker_.join();
    delete dialog_;
}

void AnimationJob::Poll()
{
    const std::int64_t total = total_.load();
    if (dialog_ && total > 0) {
        // The dialog counts in int; a longer run is shown in proportion.
        const int scale = total > 1000000 ? int(total / 1000000 + 1) : 1;
        // A total of 2500000 gives scale 3 and a maximum of 833333.
        if (dialog_->maximum() != int(total / scale))
            dialog_->setRange(0, int(total / scale));
        dialog_->setValue(int(done_.load() / scale));
    }
    if (!finished_.load() || ended_)
        return;
    worker_.join();
    poll_.stop();
    // Set before the signal goes out, so that a slot asking Running() already gets false.
    ended_ = true;
    if (dialog_)
        dialog_->hide();
    QString message;
    if (error_) {
        try {
            std::rethrow_exception(error_);
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
    }
    // A cancelled export arrives here as false with an empty message.
    emit ended(written_ && message.isEmpty(), message);
}

} // namespace lumorra
