// How the views share the drawing area.

#include "picture/viewlayout.h"

#include <algorithm>
#include <optional>

namespace lumorra {

namespace {

// The column on the right, stacked from the top: camera picture, table, key.
struct Column {
    int width = 0;
    QRect camera, table, legend;
};

// The column with the table and the key as chosen, in a body of height
// rows from top at right edge areaWidth; the camera picture takes the rows
// they leave, and is as wide as the column may be. Empty when it does not fit.
std::optional<Column> FitColumn(const ViewNeeds& n, bool table, bool legend, int areaWidth, int top, int height)
{
    const int widest = int(areaWidth * ColumnShare);
    if ((table && n.table.width() > widest) || (legend && n.legendNarrowest > widest))
        return std::nullopt;
    Column c;
    c.width = n.cameraPicture ? widest
                              : std::max(table ? n.table.width() : 0, legend ? std::min(n.legend.width(), widest) : 0);
    if (c.width <= 0)
        return c;
    const int tableRows = table ? n.table.height() + n.gap : 0, legendRows = legend ? n.legend.height() + n.gap : 0;
    const int cameraRows = n.cameraPicture ? height - tableRows - legendRows : 0;
    if (n.cameraPicture ? cameraRows < n.cameraLeast : tableRows + legendRows - n.gap > height)
        return std::nullopt;
    // Each part at the area's right edge, the key no wider than it needs.
    int y = top;
    const auto take = [&](int w, int h) {
        const QRect r(areaWidth - w, y, w, h);
        y += h + n.gap;
        return r;
    };
    if (n.cameraPicture)
        c.camera = take(c.width, cameraRows);
    if (table)
        c.table = take(c.width, n.table.height());
    if (legend)
        c.legend = take(std::min(c.width, n.legend.width()), n.legend.height());
    return c;
}

// The plan view, its film strip and the diagram in the rectangle left of the column.
void LayOutLeft(ViewLayout& l, const ViewNeeds& n, const QRect& left)
{
    if (!n.spaceTime) {
        l.plan = left;
        return;
    }
    const int w = left.width(), h = left.height();
    if (n.passBy) {
        // Plan view, the strip under it, the diagram.
        const int planHeight = std::max(0, (h - n.filmRoom) / 2);
        l.plan = QRect(left.left(), left.top(), w, planHeight);
        l.film = QRect(left.left(), l.plan.bottom() + 1, w, n.filmRoom);
        l.diagram = QRect(left.left(), l.film.bottom() + 1, w, h - planHeight - n.filmRoom);
        return;
    }
    // The strip beside the plan view; the diagram as wide as the plan view, for
    // the two share their x scale.
    const int planWidth = std::max(0, w - n.filmRoom), planHeight = h / 2;
    l.plan = QRect(left.left(), left.top(), planWidth, planHeight);
    l.film = QRect(l.plan.right() + 1, left.top(), w - planWidth, planHeight);
    l.diagram = QRect(left.left(), l.plan.bottom() + 1, planWidth, h - planHeight);
}

} // namespace

std::vector<QRect> ViewLayout::Parts() const
{
    std::vector<QRect> parts;
    for (const QRect& r : {header, plan, film, diagram, camera, table, legend, note})
        if (!r.isEmpty())
            parts.push_back(r);
    return parts;
}

ViewLayout LayOutViews(QSize area, const ViewNeeds& n)
{
    ViewLayout l;
    const int w = area.width(), h = area.height();
    l.header = QRect(0, 0, w, std::min(h, n.headerRows * n.charHeight));
    const int top = l.header.bottom() + 1;
    const bool table = !n.table.isEmpty(), legend = !n.legend.isEmpty();
    // All that is on, then without the table, then without the key too; a
    // folded part costs a row for the note.
    std::optional<Column> column = FitColumn(n, table, legend, w, top, h - top);
    int bottom = h;
    if (!column) {
        bottom = std::max(top, h - n.charHeight);
        l.tableFolded = table;
        column = FitColumn(n, false, legend, w, top, bottom - top);
    }
    if (!column) {
        l.legendFolded = legend;
        column = FitColumn(n, false, false, w, top, bottom - top);
    }
    if (!column)
        column = Column{};   // the camera picture alone did not fit: none is shown
    if (l.tableFolded || l.legendFolded)
        l.note = QRect(0, bottom, w, h - bottom);
    l.camera = column->camera;
    l.table = column->table;
    l.legend = column->legend;
    const int leftWidth = column->width > 0 ? std::max(0, w - column->width - n.gap) : w;
    LayOutLeft(l, n, QRect(0, top, leftWidth, std::max(0, bottom - top)));
    return l;
}

} // namespace lumorra
