// Checks a picture file written by the program:
//   bmp_matches_fill FILE WIDTH HEIGHT TOPCOLOR BOTTOMCOLOR KIND OUTERWIDTH OUTERHEIGHT
// Succeeds when FILE is a BMP file of WIDTH x HEIGHT whose pixels are those of
// the fill painted and framed at that size (the corner kinds spread over the
// outer size). Says what differs otherwise.
#include "platform/Color.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ImageDifference.h"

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
    const TFillSettings fill{StringToColor(args[4]), StringToColor(args[5]), TFillKind(args[6].toInt())};
    const QImage expected = ExpectedPicture(fill, QSize(args[2].toInt(), args[3].toInt()),
                                            QSize(args[7].toInt(), args[8].toInt()));
    const QString difference = ImageDifference(saved, expected);
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(difference));
        return 1;
    }
    return 0;
}
