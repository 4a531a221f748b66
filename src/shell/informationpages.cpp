/*
 * Keeps the information box and the text page's scroll bar over the client area. Keys, the wheel
 * and the bar itself all end in ScrollTo, which moves the page and then sets the bar from pages_.
 * That struct holds the state of the text page, and the bar only mirrors it.
 */
#include "shell/informationpages.h"

#include "kernel/kernel.h"
#include "shell/infobox.h"
#include "shell/pages.h"
#include "shell/runloop.h"
#include "shell/statusframe.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QWidget>

namespace lumorra {

InformationPages::InformationPages(Kernel& kernel, RunLoop& loop, QWidget* clientArea)
    : QObject(clientArea), k_(kernel), loop_(loop), clientArea_(clientArea)
{
    setObjectName(QStringLiteral("informationPages"));
    box_ = new InfoBox(k_, clientArea);
    box_->setGeometry(222, 34, 427, 427);
    connect(box_, &InfoBox::clicked, box_, &QWidget::hide);
    scroll_ = new QScrollBar(Qt::Vertical, clientArea);
    scroll_->setObjectName(QStringLiteral("textPageScrollBar"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setCursor(Qt::ArrowCursor);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, &InformationPages::ScrollTo);
    // The wheel over the page (the picture views pass it on to the client area).
    clientArea->installEventFilter(this);
}

void InformationPages::Show()
{
    loop_.Wake();
    if (k_.Program().InfoText.isEmpty())
        return;
    // Drawn for the client area's present size; Layout() redraws text pages only.
    box_->SetPage(DrawInformationPage(k_, clientArea_->size()));
    box_->setCursor(Qt::BlankCursor);
    box_->show();
}

void InformationPages::Hide()
{
    if (!box_->isHidden())
        box_->hide();
}

bool InformationPages::Shown() const
{
    // isHidden() asks about the box itself, so the answer does not depend on whether the window is
    // on screen.
    return !box_->isHidden();
}

void InformationPages::ShowTextFile(const QString& fileName, int fontSize)
{
    loop_.Wake();
    // The prefix is needed: the bare name would find this member function instead of the free one.
    lumorra::ShowTextFile(k_, pages_, fileName, fontSize);
    PlaceScrollBar();
    // The box paints nothing while InfoText is empty, so it has to be repainted once the text may
    // have been parked.
    box_->update();
    emit pictureChanged(false);
}

bool InformationPages::DismissTextPage()
{
    // No pictureChanged is sent here; the caller learns from the result that a page was cleared.
    const bool dismissed = lumorra::DismissTextPage(k_, pages_);
    PlaceScrollBar();
    return dismissed;
}

bool InformationPages::ScrollKey(int qtKey)
{
    // The bar is shown only for a page longer than the drawing area, so its state answers whether
    // there is anything to scroll.
    if (scroll_->isHidden())
        return false;
    switch (qtKey) {
    case Qt::Key_Up: ScrollTo(pages_.FirstLine - 1); break;
    case Qt::Key_Down: ScrollTo(pages_.FirstLine + 1); break;
    case Qt::Key_PageUp: ScrollTo(pages_.FirstLine - pages_.RowsShown); break;
    case Qt::Key_PageDown: ScrollTo(pages_.FirstLine + pages_.RowsShown); break;
    default: return false;
    }
    return true;
}

void InformationPages::Layout()
{
    if (!pages_.TextPageShown)
        return;
    DrawTextPage(k_, pages_);
    PlaceScrollBar();
    emit pictureChanged(false);
}

bool InformationPages::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && !scroll_->isHidden()) {
        // The bar turns the wheel into a new value, and valueChanged then leads to ScrollTo.
        QApplication::sendEvent(scroll_, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void InformationPages::ScrollTo(int firstLine)
{
    loop_.Wake();
    if (ScrollTextPage(k_, pages_, firstLine))
        emit pictureChanged(true);
    // Also done when the page did not move, so that the bar goes back to the line really shown.
    PlaceScrollBar();
}

void InformationPages::PlaceScrollBar()
{
    const int lines = int(pages_.Lines.size());
    if (!pages_.TextPageShown || lines <= pages_.RowsShown) {
        scroll_->hide();
        return;
    }
    // Without this, the calls below could emit valueChanged and so enter ScrollTo, which calls
    // this method again.
    const QSignalBlocker quiet(scroll_);
    // With 100 lines and 30 rows the range is 0 to 70, and at 70 the last line stands in the
    // bottom row. The range comes before the value, because setValue() clamps to it.
    scroll_->setRange(0, lines - pages_.RowsShown);
    scroll_->setPageStep(pages_.RowsShown);
    scroll_->setValue(pages_.FirstLine);
    const int width = scroll_->sizeHint().width();
    // Ends above the status bar; max() keeps the height from going negative in a very low window.
    scroll_->setGeometry(clientArea_->width() - width, 0, width, std::max(0, clientArea_->height() - StatusBarRows));
    scroll_->show();
    scroll_->raise();
}

} // namespace lumorra
