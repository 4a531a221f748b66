/*
 * Sets up the raised bar and its coloured text panels; both accept press, release and move events,
 * which keeps Qt from passing them on to the parent widget.
 */
#include "shell/statusbar.h"

#include <QMouseEvent>

namespace lumorra {

StatusFrame::StatusFrame(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

StatusPanel::StatusPanel(const QString& text, const QColor& color, QWidget* parent) : QLabel(text, parent)
{
    QFont font(QStringLiteral("Times New Roman"));
    // Pixels rather than points, so the text does not grow with the screen's resolution while the
    // bar keeps its fixed rows.
    font.setPixelSize(16);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Left to itself, QLabel guesses the format and could read a status containing tags as markup.
    setTextFormat(Qt::PlainText);
}

void StatusFrame::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusFrame::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusFrame::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

} // namespace lumorra
