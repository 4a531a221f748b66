#pragma once
// The information page drawn for the current InfoText: the box's place in the
// client area and its content. canvas is null when InfoText is empty.

#include "kernel/canvas.h"

#include <QRect>
#include <QStringList>
#include <memory>

namespace lumorra {

struct InfoPage {
    QRect geometry;
    std::unique_ptr<Canvas> canvas;
    QStringList lines;
    int lineHeight = 0;
};

} // namespace lumorra
