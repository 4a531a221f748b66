#include "shell/statuspanel.h"

#include <QMouseEvent>

namespace lumorra {

StatusPanel::StatusPanel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // The interface's own font and text colour, as the rest of the window.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

void StatusPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

} // namespace lumorra
