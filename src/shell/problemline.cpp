/*
 * Sets a label to a fixed height of Lines rows and draws its text itself, as QLabel wraps but does
 * not shorten. Show stores the message as both text and tool tip; paintEvent lays it out afresh at
 * the current width.
 */
#include "shell/problemline.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>

namespace lumorra {

ProblemLine::ProblemLine(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignored makes the layout disregard the text's width, so a long message cannot push the form
    // wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(Lines * fontMetrics().lineSpacing());
    QPalette red = palette();
    red.setColor(QPalette::WindowText, Qt::red);
    setPalette(red);
}

void ProblemLine::Show(const QString& message)
{
    setText(message);
    setToolTip(message);
}

void ProblemLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The height comes from the font, so a new font needs it computed again.
    if (event->type() == QEvent::FontChange)
        setFixedHeight(Lines * fontMetrics().lineSpacing());
}

void ProblemLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    const QString message = text();
    QTextLayout layout(message, font());
    layout.beginLayout();
    int y = area.top();
    for (int n = 0; n < Lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        const int from = line.textStart();
        // With 80 characters and a second row covering 30 to 54, 55 is less than 80, so everything
        // from 30 on is drawn elided. A message that fits is drawn by the layout below.
        if (n == Lines - 1 && from + line.textLength() < message.size()) {
            // The last row there is takes the rest, cut short.
            painter.drawText(QPoint(area.left(), y + metrics.ascent()),
                             metrics.elidedText(message.mid(from), Qt::ElideRight, area.width()));
            break;
        }
        line.setPosition(QPointF(area.left(), y));
        line.draw(&painter, QPointF());
        y += metrics.lineSpacing();
    }
    layout.endLayout();
}

} // namespace lumorra
