#pragma once

#include <QPalette>
#include <QWidget>

// The system's button-face colour as the background of a box: the look of a box that is only read.
namespace ButtonFace {
inline void setAsBackground(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    control->setPalette(palette);
}
}
