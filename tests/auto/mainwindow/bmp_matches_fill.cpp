// Checks a picture file written by the program:
//   bmp_matches_fill FILE WIDTH HEIGHT TOPCOLOR BOTTOMCOLOR KIND OUTERWIDTH OUTERHEIGHT
// Succeeds when FILE is a BMP file of WIDTH x HEIGHT whose pixels are those of
// the fill painted and framed at that size (the corner kinds spread over the
// outer size). Says what differs otherwise.
#include "FormUnderTest.h"
#include "platform/Color.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: bmp_matches_fill FILE WIDTH HEIGHT TOPCOLOR BOTTOMCOLOR KIND OUTERWIDTH OUTERHEIGHT\n");
        return 2;
    }
    QImageReader reader(args[1]);
    if (reader.format() != "bmp") {
        std::fprintf(stderr, "%s is not a BMP file\n", qPrintable(args[1]));
        return 1;
    }
    const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
    const QSize size(args[2].toInt(), args[3].toInt());
    if (saved.size() != size) {
        std::fprintf(stderr, "picture is %dx%d, expected %dx%d\n", saved.width(), saved.height(), size.width(),
                     size.height());
        return 1;
    }
    const TFillSettings fill{StringToColor(args[4]), StringToColor(args[5]), TFillKind(args[6].toInt())};
    const QImage expected = ExpectedPicture(fill, size, QSize(args[7].toInt(), args[8].toInt()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (saved.pixel(x, y) != expected.pixel(x, y)) {
                std::fprintf(stderr, "pixel (%d,%d) is #%06x, expected #%06x\n", x, y, saved.pixel(x, y) & 0xffffff,
                             expected.pixel(x, y) & 0xffffff);
                return 1;
            }
    return 0;
}
