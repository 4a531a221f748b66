#include "shell/titlewidth.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace lumorra {

int TitleWidth(const QWidget& window, const QString& title)
{
    // Window managers draw titles in a bold face of about the interface's
    // size; the icon and three buttons are each about a title bar high.
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 4 * bar + 2 * metrics.averageCharWidth();
}

void SetWholeTitle(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    window.setMinimumWidth(std::max(window.minimumWidth(), TitleWidth(window, title)));
}

} // namespace lumorra
