#include "shell/statuspanel.h"

#include <QMouseEvent>

namespace lumorra {

StatusPanel::StatusPanel(const QString& text, const QColor& color, QWidget* parent) : QLabel(text, parent)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

void StatusPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

} // namespace lumorra
