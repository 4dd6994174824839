/*
 * Paints a line's check state as a filled, outlined circle on a transparent pixmap.
 */
#include "StatusPictures.h"

#include <QColor>
#include <QPainter>

QPixmap StatusPictures::of(int picture)
{
    static const QColor colours[] = {QColor(0, 176, 0), QColor(240, 200, 0), QColor(208, 0, 0)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(64, 64, 64));
    // Numbers outside 0 to 2 are clamped: -1 gives green, 7 red.
    painter.setBrush(colours[qBound(0, picture, 2)]);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return pixmap;
}
