#pragma once
// How the views that are on share the drawing area: the header's rows at the
// top; on the left the plan view with the space-time diagram below it and
// the film strip beside the plan view (below it in a pass flight); on the
// right a column for the camera picture, the table and the key. Each view
// gets a rectangle of its own that no other overlaps, at any size. Where the
// column does not fit, the table folds away first, then the key, and a note
// in the area's last row says so.

#include <QRect>
#include <QSize>
#include <vector>

namespace lumorra {

// What the layout needs to know of the views, measured in the font they are drawn with.
struct ViewNeeds {
    int charHeight = 15;         // one row of text
    int headerRows = 4;
    bool spaceTime = false;      // the diagram and the film strip
    bool passBy = false;         // the film strip lies below the plan view, else beside it
    bool cameraPicture = false;  // takes the column's rows the table and the key leave
    int cameraLeast = 180;       // the camera picture's least height, else it folds away too
    QSize table;                 // the table as drawn; empty: off
    QSize legend;                // the key in one column; empty: off
    int legendNarrowest = 0;     // the key's width with its names cut as short as they may be
    int filmRoom = 20;           // across the film strip and its gap to the plan view
    int gap = 8;                 // between the column's parts, and between the column and the rest
};

struct ViewLayout {
    QRect header, plan, film, diagram;
    QRect camera, table, legend;
    QRect note;                  // says what folded away; empty when nothing did
    bool tableFolded = false, legendFolded = false;

    // Every rectangle that is not empty.
    std::vector<QRect> Parts() const;
};

// The column on the right is at most this share of the area's width, so that
// the plan view keeps the larger part.
constexpr double ColumnShare = 0.45;

ViewLayout LayOutViews(QSize area, const ViewNeeds& needs);

} // namespace lumorra
