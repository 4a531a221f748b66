/*
 * Mirrors the kernel's program status into the window's caption and the two panels of the bar,
 * with a third panel laid over the left one for passing messages. Refresh compares the status with
 * what is shown and writes only the differences, so it can be called often. A message never alters
 * the left panel's text; it ends through its timer, a new left text in Refresh, or HideMessage.
 */
#include "shell/statusarea.h"

#include "kernel/kernel.h"
#include "shell/statusframe.h"
#include "shell/statuspanel.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace lumorra {

QString CaptionText(const QString& programTitle, const QString& captionStatus)
{
    if (captionStatus.isEmpty())
        return programTitle;
    return programTitle + QStringLiteral(": ") + captionStatus;
}

// Qt's parent links own everything made here: the window owns this object, clientArea the bar, and
// the bar its panels.
StatusArea::StatusArea(const Kernel& kernel, QWidget* window, QWidget* clientArea)
    : QObject(window), k_(kernel), window_(window)
{
    setObjectName(QStringLiteral("statusArea"));
    bar_ = new StatusFrame(clientArea);
    bar_->setObjectName(QStringLiteral("statusBar"));
    left_ = new StatusPanel(QString(), bar_);
    left_->setObjectName(QStringLiteral("statusLeft"));
    right_ = new StatusPanel(QStringLiteral(" "), bar_);
    right_->setObjectName(QStringLiteral("statusRight"));
    message_ = new StatusPanel(QString(), bar_);
    message_->setObjectName(QStringLiteral("statusMessage"));
    message_->setAutoFillBackground(true);   // the left panel's text stays hidden beneath
    message_->hide();
    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    messageTimer_->setInterval(10000);
    connect(messageTimer_, &QTimer::timeout, this, &StatusArea::HideMessage);
}

int StatusArea::LeftPanelHeight() const
{
    return left_->height();
}

void StatusArea::ShowTitle()
{
    // With the shown status emptied, the next Refresh adds a status that was already set, even if
    // it has not changed since.
    shownTitle_ = k_.Program().ProgramTitle;
    shownStatus_.clear();
    window_->setWindowTitle(k_.Program().ProgramTitle);
}

bool StatusArea::Refresh()
{
    bool changed = false;
    // Compared with what was last shown, so an unchanged tick builds no string.
    if (k_.Program().Status.Caption() != shownStatus_ || k_.Program().ProgramTitle != shownTitle_) {
        shownStatus_ = k_.Program().Status.Caption();
        shownTitle_ = k_.Program().ProgramTitle;
        const QString caption = CaptionText(shownTitle_, shownStatus_);
        if (window_->windowTitle() != caption)
            window_->setWindowTitle(caption);
        changed = true;
    }
    if (left_->text() != k_.Program().Status.Left()) {
        left_->setText(k_.Program().Status.Left());
        HideMessage();   // the program's own status comes first
        changed = true;
    }
    if (right_->text() != k_.Program().Status.Right()) {
        right_->setText(k_.Program().Status.Right());
        changed = true;
    }
    // Layout keeps whatever x the bar has, so a sideways shift is undone here; it does not count
    // as a change.
    if (bar_->x() != 0)
        bar_->move(0, bar_->y());
    return changed;
}

void StatusArea::ShowMessage(const QString& message)
{
    message_->setText(message);
    message_->setToolTip(message);
    message_->show();
    message_->raise();
    // Starting a running timer restarts it, so a second message gets its full ten seconds.
    messageTimer_->start();
}

void StatusArea::ShowReading(const QString& reading)
{
    if (reading.isEmpty()) {
        HideMessage();
        return;
    }
    ShowMessage(reading);
    // ShowMessage has just started the timer; stopped again, it cannot end the reading while the
    // mouse rests.
    messageTimer_->stop();
}

void StatusArea::HideMessage()
{
    // isHidden looks at the panel's own flag, so a message can be taken down even while the window
    // is not visible.
    if (message_->isHidden())
        return;
    messageTimer_->stop();
    message_->hide();
}

void StatusArea::Layout(int width, int height)
{
    bar_->setGeometry(bar_->x(), height - StatusBarRows, width, StatusBarRows);
    const int inner = StatusBarRows - 2 * PanelInset;
    left_->setGeometry(PanelInset, PanelInset, width / 2, inner);
    message_->setGeometry(left_->geometry());
    // At width 801 the left panel covers 2 to 401 and the right one starts at 402 with 397
    // columns, leaving the inset of 2 free. Widths too small for that give 0 instead of a negative
    // size.
    right_->setGeometry(PanelInset + width / 2, PanelInset, std::max(0, width - 2 * PanelInset - width / 2), inner);
}

} // namespace lumorra

