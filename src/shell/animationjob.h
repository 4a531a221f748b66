#pragma once
// One animation export of the window: the run of a parameter set drawn
// off-screen and encoded on a worker thread, apart from the run on screen,
// with a progress dialog that can cancel it. The window stays usable
// meanwhile; a cancel or an error leaves no file.

#include "export/export.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

class QWidget;

namespace lumorra {

class AnimationJob : public QObject {
    Q_OBJECT
public:
    // Starts at once. language chooses the header texts and the dialog's words.
    AnimationJob(const ParameterSet& p, Language language, QSize area, const QString& path, const ExportOptions& options,
                 QWidget* parent);
    // Cancels a running export and waits for its thread.
    ~AnimationJob() override;

    void Cancel() { cancel_.store(true); }
    bool Running() const { return !ended_; }
    std::int64_t FramesDone() const { return done_.load(); }
    QProgressDialog* Dialog() const { return dialog_; }

signals:
    // On the window's thread, once the job has ended: error empty when the
    // file was written or the job cancelled.
    void ended(bool written, const QString& error);

private:
    void Poll();

    QPointer<QProgressDialog> dialog_;
    QTimer poll_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::int64_t> done_{0}, total_{0};
    bool written_ = false;
    bool ended_ = false;
    std::exception_ptr error_;
    std::thread worker_;
};

} // namespace lumorra
