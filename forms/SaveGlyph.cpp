#include "forms/SaveGlyph.h"

#include <QPainter>
#include <QPixmap>

QIcon SaveToFileGlyph()
{
    // A 16 x 16 diskette: navy body, paper label at the top, metal shutter below.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRect(1, 1, 13, 13);
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 7, 5);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(4, 9, 7, 5);
    painter.fillRect(5, 10, 2, 3, QColor(0, 0, 128));
    painter.end();
    // The disabled form is the style's greyed version of this one.
    return QIcon(pixmap);
}
