/*
 * Sets up the raised bar beneath the status panels and accepts its mouse events, so Qt does not
 * pass them to the parent.
 */
#include "shell/statusframe.h"

#include <QMouseEvent>

namespace lumorra {

StatusFrame::StatusFrame(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // Without this the parent's background would show through between the panels.
    setAutoFillBackground(true);
}

void StatusFrame::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusFrame::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusFrame::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

} // namespace lumorra
