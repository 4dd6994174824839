/*
 * Strokes a two-pixel red rectangle, inset by one pixel to avoid clipping.
 */
#include "InvalidFrame.h"

#include <QPainter>
#include <QWidget>

void InvalidFrame::paint(QWidget& input)
{
    QPainter painter(&input);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(input.rect().adjusted(1, 1, -1, -1));
}
