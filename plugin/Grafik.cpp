#include "Grafik.h"

#include <QPainter>
#include <QtMath>

QImage Grafik::Image1()
{
    // 32 by 32 pixels in 16 colours: a ring of stars on blue with a white
    // document, drawn rather than shipped.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0));
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6.0;
        painter.drawRect(QRectF(15 + 11 * qCos(angle), 15 + 11 * qSin(angle), 2, 2));
    }
    painter.setBrush(Qt::white);
    painter.drawRect(11, 9, 10, 14);
    painter.setPen(QColor(0, 0, 128));
    for (int y = 12; y <= 20; y += 3)
        painter.drawLine(13, y, 19, y);
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
        .convertToFormat(QImage::Format_ARGB32);
}
