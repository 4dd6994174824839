#pragma once

#include <QColor>
#include <QPixmap>

// A named look for grid cells. An invalid colour keeps the grid's own; the
// picture (16 by 16) is drawn in front of the cell text.
struct GridStyleSet {
    QColor foreColor;
    QColor backColor;
    QPixmap picture;
};
