#pragma once
// The window's status bar: a raised frame of 22 rows with a red panel on the
// left and a green one on the right. Both take the mouse events over them, so
// a press there does not reach the picture below.

#include <QColor>
#include <QFrame>
#include <QLabel>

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
