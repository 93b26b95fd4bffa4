/*
 * Paints a padlock on a transparent 24 by 24 pixmap and scales the finished picture when another
 * size is asked for, so the coordinates below hold for that grid alone.
 */
#include "ui/lockicon.h"

#include <QPainter>

QPixmap LockPixmap(int size, bool open)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is returned or scaled.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(70, 70, 70), 2.5));
        painter.setBrush(Qt::NoBrush);
        const qreal lift = open ? 3.5 : 0;
        painter.drawArc(QRectF(7, 2.5 - lift, 10, 12), 0, 180 * 16);
        painter.drawLine(QPointF(7, 8.5 - lift), QPointF(7, 11 - lift));
        // This leg keeps its lower end at 11 when open, while the left one stops at 7.5, clear of
        // the body's top at 10.5.
        painter.drawLine(QPointF(17, 8.5 - lift), QPointF(17, 11));
        painter.setPen(QPen(open ? QColor(120, 0, 0) : QColor(120, 90, 0), 1));
        painter.setBrush(open ? QColor(210, 40, 40) : QColor(230, 180, 30));
        painter.drawRoundedRect(QRectF(4, 10.5, 16, 12), 2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(open ? QColor(90, 0, 0) : QColor(90, 60, 0));
        painter.drawEllipse(QPointF(12, 15.5), 1.8, 1.8);
        painter.drawRect(QRectF(11.3, 16, 1.4, 4));
    }
    if (size == 24)
        return pixmap;
    return pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
