#pragma once
// A panel of the status bar: the red one on the left, the green one on the
// right, and the window's own message over the left one. It takes the mouse
// events over it, so a press there does not reach the picture below.

#include <QColor>
#include <QLabel>

namespace lumorra {

class StatusPanel : public QLabel {
public:
    // A panel in Times New Roman, 16 pixels, in the text colour given.
    StatusPanel(const QString& text, const QColor& color, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace lumorra
