#pragma once
// A panel of the status bar: the program's status on the left and on the
// right, and the window's own message over the left one. It takes the mouse
// events over it, so a press there does not reach the picture below.

#include <QLabel>

namespace lumorra {

class StatusPanel : public QLabel {
public:
    // A panel in the interface's own font and colours.
    StatusPanel(const QString& text, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace lumorra
