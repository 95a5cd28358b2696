#include "forms/PictureOnThreads.h"
#include "platform/Exceptions.h"

#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(TFillSettings)
Q_DECLARE_METATYPE(TSmoothing)

// The picture painted in bands on several threads is the picture painted in
// one pass, pixel for pixel: every band starts where the one above ended,
// dithering included, and a band of the canvas that starts below the
// picture's first row stays that part of the picture.
class TestPictureOnThreads : public QObject {
    Q_OBJECT

private slots:
    void sameAsOnePass_data();
    void sameAsOnePass();
    void failsAsOnePass();
};

namespace {

std::vector<Rgb32> painted(const PictureDescription &picture, int firstRow, int rows, bool onThreads)
{
    const int width = picture.Size.width();
    std::vector<Rgb32> pixels(size_t(width) * size_t(rows), 0);
    TCanvas canvas(PixelBand{pixels.data(), width, rows, width, firstRow});
    if (onThreads)
        PaintPictureOnThreads(canvas, picture);
    else
        PaintPicture(canvas, picture);
    return pixels;
}

} // namespace

void TestPictureOnThreads::sameAsOnePass_data()
{
    QTest::addColumn<TFillSettings>("fill");
    QTest::addColumn<TSmoothing>("smoothing");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("rows");

    const TSmoothing plain;
    const TSmoothing dithered{BlendSpace::OkLab, true};
    QTest::newRow("vertical, rows not a multiple of the bands")
        << TFillSettings{clAqua, clBlue, fkVertical} << plain << QSize(300, 1001) << 0 << 1001;
    QTest::newRow("top-left corner, dithered OKLab")
        << TFillSettings{RGBColor(32, 48, 64), RGBColor(40, 56, 72), fkTopLeft} << dithered << QSize(640, 777) << 0
        << 777;
    QTest::newRow("bottom-right corner, a band from row 100")
        << TFillSettings{clRed, clYellow, fkBottomRight} << dithered << QSize(500, 900) << 100 << 700;
    QTest::newRow("too few rows for a second thread")
        << TFillSettings{clLime, clPurple, fkHorizontal} << plain << QSize(200, 200) << 0 << 200;
}

void TestPictureOnThreads::sameAsOnePass()
{
    QFETCH(TFillSettings, fill);
    QFETCH(TSmoothing, smoothing);
    QFETCH(QSize, size);
    QFETCH(int, firstRow);
    QFETCH(int, rows);

    const PictureDescription picture{fill, size, size, true, smoothing};
    QVERIFY(painted(picture, firstRow, rows, true) == painted(picture, firstRow, rows, false));
}

// A fill with nothing to spread over fails on the threads as in one pass,
// and the failure reaches the caller.
void TestPictureOnThreads::failsAsOnePass()
{
    const PictureDescription picture{TFillSettings{clAqua, clBlue, fkHorizontal}, QSize(0, 600), QSize(0, 600), false, {}};
    QVERIFY_THROWS_EXCEPTION(Exception, painted(picture, 0, 600, false));
    QVERIFY_THROWS_EXCEPTION(Exception, painted(picture, 0, 600, true));
}

QTEST_APPLESS_MAIN(TestPictureOnThreads)

#include "tst_pictureonthreads.moc"
