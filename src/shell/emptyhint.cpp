/*
 * Shows a short hint over the drawing area and tells whether a picture is still blank. Place and
 * Blank do not call each other: the caller asks Blank about the picture and decides what to pass
 * to Place as shown.
 */
#include "shell/emptyhint.h"

#include "kernel/language.h"

#include <cstring>

namespace lumorra {

EmptyHint::EmptyHint(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("emptyHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // Readable on the black picture, on the white window and on anything loaded.
    setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(48, 48, 48, 215);"
                                 " border: 1px solid rgb(150, 150, 150); border-radius: 4px; padding: 10px 16px; }"));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    setFont(f);
    hide();
}

void EmptyHint::ApplyLanguage(Language language)
{
    setText(Say(language, "Strg+R: neuer Lauf, Strg+P: Parameter", "Ctrl+R: new run, Ctrl+P: parameters"));
    adjustSize();
}

void EmptyHint::Place(bool shown, const QRect& area)
{
    // The label is placed before it is made visible, so it does not appear at its old position
    // first. In an 800 by 600 area at 0,0 a hint of 300 by 40 goes to 250,280.
    if (shown) {
        const QSize size = sizeHint();
        const QRect place(area.left() + (area.width() - size.width()) / 2,
                          area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
        if (geometry() != place)
            setGeometry(place);
        raise();
    }
    if (shown != isVisible())
        setVisible(shown);
}

bool EmptyHint::Blank(const QImage& image)
{
    if (image.isNull())
        return true;
    // Changing an image's pixels gives it a new cache key, so a picture drawn on since the last
    // call is scanned again.
    if (image.cacheKey() == checkedKey_)
        return checkedBlank_;
    checkedKey_ = image.cacheKey();
    // Also steers the loops below: the first differing pixel or row clears it and ends the scan.
    checkedBlank_ = true;
    const QImage::Format format = image.format();
    // These formats take four bytes a pixel, so rows have no padding and can be compared as raw
    // memory.
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) {
        // Row by row against the first row, which holds one colour.
        const auto* first = reinterpret_cast<const quint32*>(image.constScanLine(0));
        for (int x = 1; x < image.width() && checkedBlank_; ++x)
            checkedBlank_ = first[x] == first[0];
        const size_t rowBytes = size_t(image.width()) * 4;
        for (int y = 1; y < image.height() && checkedBlank_; ++y)
            checkedBlank_ = std::memcmp(image.constScanLine(y), first, rowBytes) == 0;
        return checkedBlank_;
    }
    // Other formats go through pixel(), which is slower but converts whatever the format stores to
    // a colour.
    const QRgb corner = image.pixel(0, 0);
    for (int y = 0; y < image.height() && checkedBlank_; ++y)
        for (int x = 0; x < image.width() && checkedBlank_; ++x)
            checkedBlank_ = image.pixel(x, y) == corner;
    return checkedBlank_;
}

} // namespace lumorra
