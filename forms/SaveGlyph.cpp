#include "forms/SaveGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct GlyphColors {
    QColor body;
    QColor label;
    QColor shutter;
    QColor outline;
};

// A 16 x 16 diskette: body, paper label at the top, metal shutter below.
QPixmap diskette(const GlyphColors &colors)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colors.outline);
    painter.setBrush(colors.body);
    painter.drawRect(1, 1, 13, 13);
    painter.setBrush(colors.label);
    painter.drawRect(4, 1, 7, 5);
    painter.setBrush(colors.shutter);
    painter.drawRect(4, 9, 7, 5);
    painter.fillRect(5, 10, 2, 3, colors.body);
    return pixmap;
}

} // namespace

QIcon SaveToFileGlyph()
{
    QIcon icon;
    icon.addPixmap(diskette({QColor(0, 0, 128), Qt::white, QColor(192, 192, 192), Qt::black}), QIcon::Normal);
    icon.addPixmap(diskette({QColor(128, 128, 128), QColor(224, 224, 224), QColor(192, 192, 192), QColor(96, 96, 96)}),
                   QIcon::Disabled);
    return icon;
}
