/*
 * Checks how gradient fills are painted, first by exact pixel values and then by comparing
 * separate ways of painting the same picture. The small tests pin rounding, which step shows at a
 * point, the frame's edges and what a zero or negative extent does. The larger ones paint one fill
 * twice, by PaintFill and a line-by-line reference, whole and in bands, or with cached and
 * streamed rows, and require equal pixels. Corner kinds spread over a separate diagonal size, so
 * most helpers and tables carry two sizes: the straight one and the diagonal one.
 */
#include "LineByLineFill.h"
#include "painter/FillPainter.h"
#include "painter/FillRaster.h"
#include "painter/Picture.h"
#include "platform/Exceptions.h"
#include "widgets/ImageCanvas.h"
#include "testutil/ImageDifference.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// White is the background the tests compare against: a pixel the fill never reached stays white,
// so gaps show up as well as wrong colours.
QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The step a pixel shows in a fill whose red channel climbs 10 per step.
int stepAt(const QImage &image, int x, int y)
{
    // Whole-number division recovers the step only because chosenPoints builds a ramp of exactly
    // 10 red per step. An unpainted white pixel would give 255 / 10 = 25, which is above every
    // step in that table.
    return qRed(image.pixel(x, y)) / 10;
}

// The image is exactly as large as the straight extent, width by height; dw and dh are the
// diagonal extent, which the corner kinds use instead.
QImage paint(const TFillSettings &fill, int width, int height, int dw, int dh)
{
    QImage image = whiteImage(width, height);
    TImageCanvas canvas(image);
    PaintFill(canvas, fill, width, height, dw, dh);
    return image;
}

} // namespace

// Qt Test runs a slot once per row of the table its _data namesake fills; slots without a namesake
// run once.
class TestPainter : public QObject {
    Q_OBJECT

private slots:
    void roundsTiesToEven_data();
    void roundsTiesToEven();
    void countsDown();
    void flatFillUnderTheFrame();
    void chosenPoints_data();
    void chosenPoints();
    void frameEdges();
    void zeroExtentFails_data();
    void zeroExtentFails();
    void negativeExtentDrawsNothing();
    void systemColourPaintsItsLowBytes();
    void sameAsLineByLine_data();
    void sameAsLineByLine();
    void bandsPaintLikeTheWholePicture();
    void streamedRowsLikeCachedRows_data();
    void streamedRowsLikeCachedRows();
    void screenSizedPictureLikeItsBands();
    void pictureIsWhiteFillAndFrame_data();
    void pictureIsWhiteFillAndFrame();
};

// With two steps, step one lies half the difference away from the start colour, so every odd
// difference is a tie. A difference of 3 gives 1.5 and must become 2, while 1 gives 0.5 and must
// become 0.
void TestPainter::roundsTiesToEven_data()
{
    QTest::addColumn<int>("difference");
    QTest::addColumn<int>("stepOne");
    QTest::newRow("0.5 rounds to 0") << 1 << 0;
    QTest::newRow("1.5 rounds to 2") << 3 << 2;
    QTest::newRow("-0.5 rounds to 0") << -1 << 0;
    QTest::newRow("-1.5 rounds to -2") << -3 << -2;
}

void TestPainter::roundsTiesToEven()
{
    QFETCH(int, difference);
    QFETCH(int, stepOne);
    // Starting at 100 leaves room for the negative rows: a difference of -3 ends at 97, with step
    // one at 98, and no channel drops below zero.
    const GradientRamp ramp(RGBColor(100, 0, 0), RGBColor(100 + difference, 0, 0), 2);
    QCOMPARE(GetRValue(ramp.colorAt(0)), 100);
    QCOMPARE(GetRValue(ramp.colorAt(1)), 100 + stepOne);
    QCOMPARE(GetRValue(ramp.colorAt(2)), 100 + difference);

    // On a vertical fill of height 2, row 0 shows step 1 and row 1 the last step.
    const QImage image = paint({RGBColor(100, 0, 0), RGBColor(100 + difference, 0, 0), fkVertical}, 4, 2, 4, 2);
    QCOMPARE(qRed(image.pixel(1, 0)), 100 + stepOne);
    QCOMPARE(qRed(image.pixel(1, 1)), 100 + difference);
}

void TestPainter::countsDown()
{
    // The image is one column wider than the extent of 100, so the column just past the extent can
    // be checked too.
    QImage image = whiteImage(101, 3);
    TImageCanvas canvas(image);
    PaintFill(canvas, {RGBColor(200, 50, 0), RGBColor(100, 50, 0), fkHorizontal}, 100, 3, 100, 3);
    // Column x is covered last by step x + 1: red falls by one per column.
    for (int x = 0; x < 100; ++x)
        QCOMPARE(image.pixel(x, 1), qRgb(200 - (x + 1), 50, 0));
    // Column 100 shows the same last step as column 99: the final colour reaches one column past
    // the extent when the canvas has room for it.
    QCOMPARE(image.pixel(100, 1), qRgb(100, 50, 0));
}

void TestPainter::flatFillUnderTheFrame()
{
    QImage image = whiteImage(30, 20);
    TImageCanvas canvas(image);
    PaintFill(canvas, {clTeal, clTeal, fkTopRight}, 30, 20, 34, 27);
    DrawFrame(canvas, 30, 20);
    // The loops leave out the outermost row and column on each side, since the frame is drawn over
    // those.
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 29; ++x)
            QCOMPARE(image.pixel(x, y), qRgb(0, 0x80, 0x80));
}

// Where a row and a column both reach a pixel, the higher step paints last and wins. From the top
// left, point (2,5) has column step 3 and row step 6, so 6 shows.
void TestPainter::chosenPoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("diagonal");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("step");
    // Red climbs 10 per step, so a pixel's red / 10 is the step that painted it last.
    QTest::newRow("vertical, top row") << 0 << QSize(10, 8) << QSize(12, 9) << QPoint(3, 0) << 1;
    QTest::newRow("vertical, bottom row is the last step") << 0 << QSize(10, 8) << QSize(12, 9) << QPoint(3, 7) << 8;
    QTest::newRow("horizontal, left column") << 1 << QSize(10, 8) << QSize(12, 9) << QPoint(0, 5) << 1;
    QTest::newRow("horizontal, right column") << 1 << QSize(10, 8) << QSize(12, 9) << QPoint(9, 5) << 10;
    QTest::newRow("top-left, row wins") << 2 << QSize(10, 8) << QSize(12, 9) << QPoint(2, 5) << 6;
    QTest::newRow("top-left, column wins") << 2 << QSize(10, 8) << QSize(12, 9) << QPoint(7, 1) << 8;
    QTest::newRow("top-left, diagonal tie goes to the row") << 2 << QSize(10, 8) << QSize(12, 9) << QPoint(4, 4) << 5;
    // The diagonal width of 5 is also the number of steps. Row 10 would need step 11, which never
    // comes, so only column 1 paints the pixel, at step 2. In the next case row 3 has step 4,
    // within the extent, and beats the column.
    QTest::newRow("top-left, below the extent only columns") << 2 << QSize(6, 12) << QSize(5, 12) << QPoint(1, 10) << 2;
    QTest::newRow("top-left, above it the row") << 2 << QSize(6, 12) << QSize(5, 12) << QPoint(1, 3) << 4;
    // From the right or bottom, steps count back from the diagonal size and not from the picture's
    // edge. Column 9 with a diagonal width of 12 gets step 12 - 9 = 3, and row 1 gives only 2, so
    // 3 shows. At column 0 the same sum gives 12.
    QTest::newRow("top-right") << 3 << QSize(10, 8) << QSize(12, 9) << QPoint(9, 1) << 3;
    QTest::newRow("top-right, left edge") << 3 << QSize(10, 8) << QSize(12, 9) << QPoint(0, 1) << 12;
    QTest::newRow("bottom-left") << 4 << QSize(10, 8) << QSize(12, 9) << QPoint(2, 7) << 3;
    // Row 0 counts back from the diagonal height, 9 - 0 = 9, and beats column step 2.
    QTest::newRow("bottom-left, top row from the row") << 4 << QSize(10, 8) << QSize(12, 9) << QPoint(1, 0) << 9;
    QTest::newRow("bottom-left, steps beyond the height only columns") << 4 << QSize(12, 5) << QSize(11, 4) << QPoint(9, 0) << 10;
    QTest::newRow("bottom-right") << 5 << QSize(10, 8) << QSize(12, 9) << QPoint(9, 7) << 3;
    QTest::newRow("kind 9 paints as bottom-right") << 9 << QSize(10, 8) << QSize(12, 9) << QPoint(9, 7) << 3;
}

void TestPainter::chosenPoints()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(QSize, diagonal);
    QFETCH(QPoint, point);
    QFETCH(int, step);
    // The extent is the number of steps and must follow the kind, or the ramp would no longer
    // climb by 10. The largest here is 12, so red ends at 120 and fits its channel.
    const int extent = kind == 0 ? size.height() : kind == 1 ? size.width() : diagonal.width();
    const TFillSettings fill{clBlack, RGBColor(10 * extent, 0, 0), TFillKind(kind)};
    const QImage image = paint(fill, size.width(), size.height(), diagonal.width(), diagonal.height());
    QCOMPARE(stepAt(image, point.x(), point.y()), step);
}

// The corner pixels pin the drawing order: the white right and bottom edges go over the
// shadow-coloured left and top ones, so only the top-left corner keeps the shadow colour.
void TestPainter::frameEdges()
{
    QImage image = whiteImage(20, 10);
    TImageCanvas canvas(image);
    PaintFill(canvas, {clRed, clRed, fkVertical}, 20, 10, 24, 14);
    DrawFrame(canvas, 20, 10);
    const QRgb shadow = ColorToRgb(clBtnShadow);
    const QRgb white = qRgb(255, 255, 255);
    QCOMPARE(image.pixel(0, 5), shadow);  // left
    QCOMPARE(image.pixel(5, 0), shadow);  // top
    QCOMPARE(image.pixel(0, 0), shadow);
    QCOMPARE(image.pixel(19, 5), white);  // right
    QCOMPARE(image.pixel(19, 0), white);  // right edge over the top
    QCOMPARE(image.pixel(5, 9), white);   // bottom
    QCOMPARE(image.pixel(0, 9), white);   // bottom edge over the left
    QCOMPARE(image.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(18, 8), qRgb(255, 0, 0));
    // The pen's state after drawing is part of what is checked: it stays white and rests at (0,
    // 10), one row below the picture.
    QCOMPARE(canvas.Pen.Color, clWhite);
    QCOMPARE(canvas.PenPos(), QPoint(0, 10));
}

// The message depends on the first division, red's. Red to blue divides a nonzero difference by
// zero; black to lime has no red difference, so it is zero by zero and counts as invalid, although
// green differs. Equal colours fail the same way.
void TestPainter::zeroExtentFails_data()
{
    QTest::addColumn<TFillSettings>("fill");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero height, red differs") << TFillSettings{clRed, clBlue, fkVertical} << QSize(10, 0)
                                              << "Floating point division by zero";
    QTest::newRow("zero width, only green differs") << TFillSettings{clBlack, clLime, fkHorizontal} << QSize(0, 10)
                                                    << "Invalid floating point operation";
    QTest::newRow("zero window width, same colours") << TFillSettings{clRed, clRed, fkTopLeft} << QSize(0, 10)
                                                     << "Invalid floating point operation";
}

void TestPainter::zeroExtentFails()
{
    QFETCH(TFillSettings, fill);
    QFETCH(QSize, size);
    QFETCH(QString, message);
    QImage image = whiteImage(8, 8);
    TImageCanvas canvas(image);
    try {
        PaintFill(canvas, fill, size.width(), size.height(), size.width(), size.height());
        QFAIL("no exception");
    } catch (const Exception &e) {
        QCOMPARE(e.Message(), message);
    }
    // The failure must come before any drawing, so the image is still entirely white.
    QCOMPARE(image, whiteImage(8, 8));
}

// Unlike zero, a negative extent is no error: the fill has no steps to draw and leaves the canvas
// as it was.
void TestPainter::negativeExtentDrawsNothing()
{
    QImage image = whiteImage(8, 8);
    TImageCanvas canvas(image);
    PaintFill(canvas, {clRed, clBlue, fkTopLeft}, 8, 8, -3, 8);
    QCOMPARE(image, whiteImage(8, 8));
}

// A fill does not look a system colour up; it takes the low bytes of its number as red, green and
// blue. The frame differs here: its shadow edge shows the colour that ColorToRgb returns.
void TestPainter::systemColourPaintsItsLowBytes()
{
    const QImage image = paint({clBtnFace, clBtnFace, fkVertical}, 4, 4, 4, 4);
    QCOMPARE(image.pixel(2, 2), qRgb(15, 0, 0));
}

void TestPainter::sameAsLineByLine_data()
{
    // The extents are deliberately larger, smaller or equal to the image, because clipping at the
    // canvas edge and steps that end early are where a fast fill can stray from the reference.
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("extents"); // straight w x h at (x, y) = diagonal w x h
    QTest::newRow("1x1") << QSize(1, 1) << QRect(1, 1, 1, 1);
    QTest::newRow("1x1, larger corner extent") << QSize(1, 1) << QRect(3, 2, 1, 1);
    QTest::newRow("tall") << QSize(3, 40) << QRect(5, 44, 3, 40);
    QTest::newRow("wide") << QSize(40, 3) << QRect(44, 7, 40, 3);
    QTest::newRow("bordered window") << QSize(37, 23) << QRect(41, 42, 37, 23);
    QTest::newRow("corner extent smaller") << QSize(37, 23) << QRect(20, 11, 37, 23);
    QTest::newRow("corner extent equal") << QSize(30, 30) << QRect(30, 30, 30, 30);
    QTest::newRow("corner extent far larger") << QSize(20, 15) << QRect(64, 48, 20, 15);
    QTest::newRow("diagonal height above width") << QSize(25, 40) << QRect(20, 45, 25, 40);
    QTest::newRow("diagonal height negative") << QSize(16, 16) << QRect(18, -4, 16, 16);
    QTest::newRow("straight extent beyond the picture") << QSize(16, 12) << QRect(18, 14, 20, 17);
    QTest::newRow("straight extent inside the picture") << QSize(16, 12) << QRect(18, 14, 9, 5);
    QTest::newRow("medium bordered window") << QSize(130, 97) << QRect(138, 124, 130, 97);
    QTest::newRow("dialog preview") << QSize(63, 38) << QRect(64, 50, 64, 50);
}

void TestPainter::sameAsLineByLine()
{
    QFETCH(QSize, image);
    QFETCH(QRect, extents);
    const int sw = extents.width(), sh = extents.height(), dw = extents.x(), dh = extents.y();
    // The colour pairs cover a rising ramp, a flat one, channels that rise and fall together,
    // channels climbing at very different rates, and a system colour as the start.
    const std::pair<TColor, TColor> colours[] = {
        {clAqua, clBlue},
        {clRed, clRed},
        {RGBColor(250, 3, 128), RGBColor(5, 200, 127)},
        {RGBColor(0, 0, 0), RGBColor(1, 3, 255)},
        {clBtnFace, RGBColor(16, 1, 254)},
    };
    for (int kind : {0, 1, 2, 3, 4, 5, 9}) {
        for (const auto &[top, bottom] : colours) {
            const TFillSettings fill{top, bottom, TFillKind(kind)};
            QImage fast = whiteImage(image.width(), image.height());
            QImage slow = fast;
            TImageCanvas fastCanvas(fast);
            TImageCanvas slowCanvas(slow);
            const auto paintBoth = [&] {
                PaintFill(fastCanvas, fill, sw, sh, dw, dh);
                // The reference gets the kind capped at 5, so kind 9 passes only if PaintFill
                // treats it as the bottom-right kind.
                PaintFillLineByLine(slowCanvas, {top, bottom, TFillKind(std::min(kind, 5))}, sw, sh, dw, dh);
            };
            if ((kind == 0 ? sh : kind == 1 ? sw : dw) == 0) {
                QVERIFY_THROWS_EXCEPTION(Exception, paintBoth());
                continue;
            }
            paintBoth();
            const QString where = QStringLiteral("kind %1, %2 to %3: ").arg(kind).arg(ColorToString(top), ColorToString(bottom));
            const QString difference = ImageDifference(fast, slow);
            QVERIFY2(difference.isEmpty(), qPrintable(where + difference));
            // Besides the pixels, the pen must end with the same colour and position as after the
            // line-by-line painting.
            QCOMPARE(fastCanvas.Pen.Color, slowCanvas.Pen.Color);
            QCOMPARE(fastCanvas.PenPos(), slowCanvas.PenPos());
        }
    }
}

void TestPainter::bandsPaintLikeTheWholePicture()
{
    const TFillSettings fill{RGBColor(250, 3, 128), RGBColor(5, 200, 127), fkBottomRight};
    QImage whole = whiteImage(50, 40);
    TImageCanvas canvas(whole);
    PaintFill(canvas, fill, 50, 40, 54, 47);
    DrawFrame(canvas, 50, 40);
    // Forty rows in bands of 7 leave a last band of 5, from row 35. Each band is told its first
    // row but gets the extents of the whole picture; with its own height the gradient would start
    // afresh in every band.
    for (int first = 0; first < 40; first += 7) {
        QImage band = whiteImage(50, std::min(7, 40 - first));
        TImageCanvas bandCanvas(band, first);
        PaintFill(bandCanvas, fill, 50, 40, 54, 47);
        DrawFrame(bandCanvas, 50, 40);
        QCOMPARE(band, whole.copy(0, first, 50, band.height()));
    }
}

void TestPainter::streamedRowsLikeCachedRows_data()
{
    sameAsLineByLine_data();
}

void TestPainter::streamedRowsLikeCachedRows()
{
    QFETCH(QSize, image);
    QFETCH(QRect, extents);
    const int sw = extents.width(), sh = extents.height(), dw = extents.x(), dh = extents.y();
    const int width = image.width();
    for (int kind : {0, 1, 2, 3, 4, 5}) {
        if ((kind == 0 ? sh : kind == 1 ? sw : dw) == 0)
            continue;
        // One raster serves both ways of storing, so a difference can only come from how the rows
        // are written.
        const FillRaster raster({RGBColor(250, 3, 128), RGBColor(5, 200, 127), TFillKind(kind)}, sw, sh, dw, dh, width);
        // Rows that start at every alignment streamed stores care about.
        std::vector<Rgb32> cached(size_t(width) + 3, MakeRgb32(255, 255, 255));
        // Both buffers have three pixels to spare so that a row shifted by up to 3 still fits.
        // They are compared whole, which also catches one way writing outside the row, and are not
        // reset between rows, so both must keep the same history.
        std::vector<Rgb32> streamed = cached;
        for (int shift = 0; shift < 4; ++shift)
            for (int y = -1; y <= image.height(); ++y) {
                // The rows run from -1 to the image's height, so one row above the picture and one
                // below it are compared as well.
                raster.paintRow(y, cached.data() + shift, FillRaster::Stores::Cached);
                raster.paintRow(y, streamed.data() + shift, FillRaster::Stores::Streamed);
                // Streamed rows have to be finished before they are read back; the comparison
                // comes after this call for that reason.
                FillRaster::finishStreamedRows();
                QVERIFY2(cached == streamed, qPrintable(QStringLiteral("kind %1, row %2, shift %3").arg(kind).arg(y).arg(shift)));
            }
    }
}

void TestPainter::screenSizedPictureLikeItsBands()
{
    // Large enough to be painted around the caches; its bands are not.
    const int width = 2104, height = 2100;
    for (int kind : {0, 1, 2, 5}) {
        const TFillSettings fill{RGBColor(250, 3, 128), RGBColor(5, 200, 127), TFillKind(kind)};
        QImage whole = whiteImage(width, height);
        TImageCanvas canvas(whole);
        PaintFill(canvas, fill, width, height, width + 16, height + 39);
        QImage banded = whiteImage(width, height);
        for (int first = 0; first < height; first += 300) {
            // The band image wraps the memory of banded and owns none of it, so painting the band
            // fills the large image in place. It needs that image's bytes per line to keep the
            // rows aligned, and banded must outlive it. The 2100 rows make exactly seven bands of
            // 300.
            QImage band(banded.scanLine(first), width, std::min(300, height - first), banded.bytesPerLine(),
                        QImage::Format_RGB32);
            TImageCanvas bandCanvas(band, first);
            PaintFill(bandCanvas, fill, width, height, width + 16, height + 39);
        }
        const QString difference = ImageDifference(whole, banded);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("kind %1: ").arg(kind) + difference));
    }
}

// The canvas may be smaller than the picture, as in the preview row, and the outer size may be
// smaller than the picture or negative. A corner fill with a negative outer width draws nothing,
// so the expected picture is then plain white, with or without its frame.
void TestPainter::pictureIsWhiteFillAndFrame_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("window") << QSize(300, 200) << QSize(300, 200) << QSize(316, 239);
    QTest::newRow("whole screen") << QSize(64, 40) << QSize(64, 40) << QSize(64, 40);
    QTest::newRow("preview: a corner of a larger picture") << QSize(63, 37) << QSize(70, 52) << QSize(70, 52);
    QTest::newRow("corner extent one short") << QSize(30, 20) << QSize(30, 20) << QSize(28, 20);
    QTest::newRow("corner extent one row short") << QSize(30, 20) << QSize(30, 20) << QSize(29, 19);
    QTest::newRow("corner extents negative") << QSize(10, 8) << QSize(10, 8) << QSize(-2, -3);
    QTest::newRow("picture without rows") << QSize(30, 0) << QSize(30, 0) << QSize(34, 9);
}

// The picture paints every pixel of its canvas, whatever the canvas held:
// where the fill leaves a pixel, it is white, and the frame goes over both.
void TestPainter::pictureIsWhiteFillAndFrame()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, size);
    QFETCH(QSize, outer);
    // No fill from red to blue has any green in it.
    const QRgb before = qRgb(1, 222, 3);
    for (int kind : {0, 1, 2, 3, 4, 5, 9}) {
        const TFillSettings fill{clRed, clBlue, TFillKind(kind)};
        // A zero extent makes the fill throw, so there is no picture to compare. For the picture
        // without rows this skips the vertical kind, while the horizontal and corner kinds still
        // run.
        if (FillRaster::extentOf(fill.Orientation, size.width(), size.height(), outer.width()) == 0)
            continue;
        for (bool framed : {true, false}) {
            QImage expected = whiteImage(canvas.width(), canvas.height());
            TImageCanvas expectedCanvas(expected);
            // The expected picture is put together step by step, white first, then the fill, then
            // the frame, so PaintPicture is held to the result of the separate calls.
            PaintFill(expectedCanvas, fill, size.width(), size.height(), outer.width(), outer.height());
            if (framed)
                DrawFrame(expectedCanvas, size.width(), size.height());

            QImage painted(canvas, QImage::Format_RGB32);
            painted.fill(before);
            TImageCanvas paintedCanvas(painted);
            PaintPicture(paintedCanvas, PictureDescription{fill, size, outer, framed, {}});
            const QString difference = ImageDifference(expected, painted);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("kind %1, frame %2: ").arg(kind).arg(framed) + difference));
        }
    }
}

QTEST_MAIN(TestPainter)
#include "tst_painter.moc"
