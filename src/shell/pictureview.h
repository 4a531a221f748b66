#pragma once
// One widget that shows a surface image: the window's client area (the
// window's own surface in window mode) and the picture over it (the off-screen
// bitmap in bitmap mode) are both one of these. It paints the image and fills
// what the image does not cover with the window colour; what a mouse press
// means is the window's business, told through pressed().

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace lumorra {

class PictureView : public QWidget {
    Q_OBJECT
public:
    // When a press counts: at once (the client area), or at the release, as
    // the picture control has always done.
    enum class PressAt { Press, Release };

    // image() gives the image to show, or null for none (all window colour).
    PictureView(std::function<const QImage*()> image, std::function<QColor()> background, PressAt pressAt,
                QWidget* parent = nullptr);

    // The image's pixels per pixel of this widget: on a screen set to 200 %
    // the surfaces are drawn in the screen's own pixels, twice the widget's
    // size, and shown one to one. Mouse places are then told in the image's pixels.
    void SetPixelRatio(double ratio) { ratio_ = ratio; }

signals:
    void pressed();
    // A drag with the left button: where it began, and each place it moves to
    // (the ruler reads them), in the image's pixels.
    void dragStarted(QPoint at);
    void draggedTo(QPoint at);
    // The mouse moved over the picture with no button held, in the image's
    // pixels; left: it left the picture.
    void pointedAt(QPoint at);
    void left();
    void resized();
    // After each paint that showed an image: which one.
    void imagePainted(const QImage* image);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    std::function<const QImage*()> image_;
    std::function<QColor()> background_;
    PressAt pressAt_;
    double ratio_ = 1.0;

    QPoint ImagePoint(const QPointF& widgetPoint) const;
};

} // namespace lumorra
