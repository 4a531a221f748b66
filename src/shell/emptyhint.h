#pragma once
// What to do next, over a window that shows nothing yet: a label that stands
// in front of the picture, never in it, so saved pictures and frames do not
// carry it. Mouse presses pass through to the picture below.

#include "kernel/language.h"

#include <QImage>
#include <QLabel>

namespace lumorra {

class EmptyHint : public QLabel {
public:
    explicit EmptyHint(QWidget* parent);

    // The hint in the chosen language.
    void ApplyLanguage(Language language);
    // Shown or hidden, centred in area (the drawing area, in the parent's pixels).
    void Place(bool shown, const QRect& area);

    // Whether an image holds one colour only: nothing drawn on it. Remembers
    // the answer for the image's cache key, since the same picture is asked
    // about on every tick.
    bool Blank(const QImage& image);

private:
    qint64 checkedKey_ = 0;
    bool checkedBlank_ = false;
};

} // namespace lumorra
