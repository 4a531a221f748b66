/*
 * Paints a page drawn beforehand and turns a mouse click on it into clicked(). The mouse events
 * are accepted, so they do not travel on to the parent widget.
 */
#include "shell/infobox.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumorra {

InfoBox::InfoBox(const Kernel& kernel, QWidget* parent) : QWidget(parent), k_(kernel)
{
    setObjectName(QStringLiteral("informationBox"));
}

void InfoBox::SetPage(InfoPage page)
{
    // Moved, since the page owns its canvas through a unique_ptr.
    page_ = std::move(page);
    setGeometry(page_.geometry);
    update();
}

void InfoBox::paintEvent(QPaintEvent*)
{
    // Nothing while InfoText is parked for a text page: the page stays in view.
    if (k_.Program().InfoText.isEmpty() || !page_.canvas)
        return;
    QPainter p(this);
    p.drawImage(0, 0, page_.canvas->image());
}

void InfoBox::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}

void InfoBox::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // A press that is dragged off the box and released outside does not count as a click.
    if (rect().contains(e->position().toPoint()))
        emit clicked();
}

void InfoBox::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
}

} // namespace lumorra
