/*
 * Paints an image supplied by a callback and turns mouse events into signals in image pixels. The
 * callbacks are asked at each paint, so the widget holds no image of its own and follows whatever
 * its owner currently shows. ratio_ links the two coordinate systems: painting divides by it, and
 * mouse places are multiplied by it.
 */
#include "shell/pictureview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace lumorra {

PictureView::PictureView(std::function<const QImage*()> image, std::function<QColor()> background, PressAt pressAt,
                         QWidget* parent)
    : QWidget(parent), image_(std::move(image)), background_(std::move(background)), pressAt_(pressAt)
{
    // It paints every pixel itself; its frames then leave what lies below alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Where the mouse points counts without a button too (the camera picture's linked views).
    setMouseTracking(true);
}

void PictureView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect();
    const QImage* image = image_();
    if (image == nullptr) {
        p.fillRect(r, background_());
        return;
    }
    if (ratio_ == 1.0) {
        const QRect inside = r.intersected(QRect(QPoint(0, 0), image->size()));
        // As the widget is declared opaque, Qt does not clear it first; whatever the image leaves
        // uncovered must be filled here, or old pixels would remain.
        if (inside != r)
            p.fillRect(r, background_());
        if (!inside.isEmpty())
            p.drawImage(inside.topLeft(), *image, inside);
    } else {
        // The image's pixels go one to one onto the screen's where the
        // screen's ratio is the surface's.
        const QRectF shown(QPointF(0, 0), QSizeF(image->size()) / ratio_);
        const QRectF inside = QRectF(r).intersected(shown);
        if (inside != QRectF(r))
            p.fillRect(r, background_());
        if (!inside.isEmpty())
            p.drawImage(inside, *image,
                        QRectF(inside.topLeft() * ratio_, inside.size() * ratio_));
    }
    // Not reached when there was no image, so receivers get a non-null pointer.
    emit imagePainted(image);
}

void PictureView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit resized();
}

void PictureView::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    // A press is tested with button(), the one that caused the event; moves use buttons(), those
    // still held. Moving with only another button held emits nothing.
    if (e->button() == Qt::LeftButton)
        emit dragStarted(ImagePoint(e->position()));
    if (pressAt_ == PressAt::Press)
        emit pressed();
}

void PictureView::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (e->buttons() & Qt::LeftButton)
        emit draggedTo(ImagePoint(e->position()));
    else if (e->buttons() == Qt::NoButton)
        emit pointedAt(ImagePoint(e->position()));
}

void PictureView::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    emit left();
}

void PictureView::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (pressAt_ == PressAt::Release)
        emit pressed();
}

QPoint PictureView::ImagePoint(const QPointF& widgetPoint) const
{
    // toPoint rounds to the nearest pixel: at ratio 2, x = 10.3 becomes 20.6 and then 21.
    return ratio_ == 1.0 ? widgetPoint.toPoint() : (widgetPoint * ratio_).toPoint();
}

} // namespace lumorra
