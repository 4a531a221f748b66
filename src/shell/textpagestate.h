#pragma once
// Text-page state: a page is on the surface, and InfoText is parked meanwhile.
// A page longer than the drawing area is high scrolls: it is drawn again from
// another first line.

#include <QPoint>
#include <QString>
#include <QStringList>

namespace lumorra {

struct TextPageState {
    bool TextPageShown = false;
    QString SavedInfoText;
    QStringList Lines;     // the file's lines
    int FontSize = 0;      // the page's font size in points
    QPoint Cursor;         // the text cursor where the page began
    int FirstLine = 0;     // the line at the top of the page
    int RowsShown = 0;     // the lines that fit wholly on the drawing area
};

} // namespace lumorra
