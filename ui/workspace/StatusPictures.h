#pragma once

#include <QPixmap>

// The 16 by 16 dots of a line's check state, shared by the open grids'
// status cells and the legend of the open panels.
class StatusPictures {
public:
    // 0 complete (green), 1 only the net mass missing (yellow), 2 anything else (red).
    static QPixmap of(int picture);
};
