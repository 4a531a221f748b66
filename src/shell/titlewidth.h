#pragma once
// Room for a window's title: a small dialog is laid out for its contents,
// and a window manager cuts a title wider than that ("Save ...mation").

#include <QString>

class QWidget;

namespace lumorra {

// The width a window needs for its whole title: the text in the interface's
// bold font, and room for the title bar's icon and buttons.
int TitleWidth(const QWidget& window, const QString& title);

// Sets the window's title and widens its minimum width to TitleWidth.
void SetWholeTitle(QWidget& window, const QString& title);

} // namespace lumorra
