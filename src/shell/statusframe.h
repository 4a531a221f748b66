#pragma once
// The window's status bar: a raised frame of 22 rows along the bottom of the
// client area, holding the status panels. It takes the mouse events over it,
// so a press there does not reach the picture below.

#include <QFrame>

namespace lumorra {

constexpr int StatusBarRows = 22;  // the frame's height
constexpr int PanelInset = 2;      // the frame's border and bevel

class StatusFrame : public QFrame {
public:
    explicit StatusFrame(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace lumorra
