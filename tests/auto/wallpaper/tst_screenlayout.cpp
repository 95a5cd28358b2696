/*
 * Checks the two steps that bring a picture onto an X root window: composing it from the monitors'
 * pictures, and packing its pixels into the server's byte layout. The composing test paints its
 * own expected image, monitor by monitor from the bottom up, and compares it with the rows
 * RootPictureRows yields. The packing test sends three pixels through XPixelFormat and decodes the
 * bytes again, checking stride and padding as well. Layouts that must be turned down are only put
 * to isSupported(). None of this needs a display.
 */
#include "painter/Picture.h"
#include "testutil/ExpectedPicture.h"
#include "wallpaper/RootPicture.h"
#include "wallpaper/XPixelFormat.h"

#include <QImage>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QSize>)
Q_DECLARE_METATYPE(XPixelFormat)

// Below the display: the root window's picture composed from a list of
// monitors, and the pixel layouts an X server may ask for.
class TestScreenLayout : public QObject {
    Q_OBJECT

private slots:
    void rootPictureShowsEachMonitorAtItsSize_data();
    void rootPictureShowsEachMonitorAtItsSize();
    void packsEveryTrueColourLayout_data();
    void packsEveryTrueColourLayout();
    void refusesLayoutsItCannotWrite_data();
    void refusesLayoutsItCannotWrite();
};

namespace {

// A corner kind: its picture differs at every size and every spot, and the
// frame marks each picture's edges.
const TFillSettings Fill{clYellow, clNavy, fkBottomRight};

// RootPictureRows is given a function that makes the picture for a requested size; the rows it
// yields are written straight into the image. The cast relies on Rgb32 having the memory layout of
// a 32-bit QImage pixel.
QImage rootPicture(const ScreenLayout &layout, std::optional<QSize> pictureSize)
{
    const RowSource rows =
        RootPictureRows(layout, [](QSize size) { return PictureRowSource(PictureDescription{Fill, size, size, true, {}}); }, pictureSize);
    // A new QImage of a given size is not initialised, so the black expected in the gaps must come
    // from the row source.
    QImage image(layout.Root, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        rows(y, reinterpret_cast<Rgb32 *>(image.scanLine(y)));
    return image;
}

} // namespace

void TestScreenLayout::rootPictureShowsEachMonitorAtItsSize_data()
{
    QTest::addColumn<QSize>("root");
    QTest::addColumn<QList<QRect>>("monitors");
    QTest::addColumn<std::optional<QSize>>("pictureSize");
    // The monitors in the order their pictures lie, the topmost last.
    QTest::addColumn<QList<int>>("stacking");

    const std::optional<QSize> own;
    QTest::newRow("one monitor") << QSize(64, 40) << QList<QRect>{{0, 0, 64, 40}} << own << QList<int>{0};
    QTest::newRow("side by side") << QSize(100, 30) << QList<QRect>{{0, 0, 60, 30}, {60, 0, 40, 30}} << own
                                  << QList<int>{0, 1};
    QTest::newRow("stacked") << QSize(50, 70) << QList<QRect>{{0, 40, 50, 30}, {0, 0, 50, 40}} << own
                             << QList<int>{1, 0};
    // The second monitor is 20 rows high in a root of 50, which leaves columns 60 to 89 of rows 20
    // to 49 black.
    QTest::newRow("different sizes, the gap black") << QSize(90, 50)
        << QList<QRect>{{0, 0, 60, 50}, {60, 0, 30, 20}} << own << QList<int>{0, 1};
    QTest::newRow("mirrors of one size") << QSize(48, 36) << QList<QRect>{{0, 0, 48, 36}, {0, 0, 48, 36}} << own
                                         << QList<int>{0, 1};
    QTest::newRow("a smaller mirror lies on top") << QSize(80, 60) << QList<QRect>{{0, 0, 40, 30}, {0, 0, 80, 60}}
                                                  << own << QList<int>{1, 0};
    // The monitors share columns 30 to 49 of rows 5 to 39, where the first in the list must show.
    QTest::newRow("overlapping in the middle") << QSize(90, 40) << QList<QRect>{{0, 0, 50, 40}, {30, 5, 60, 35}}
                                               << own << QList<int>{1, 0};
    // At column 65 and row 42 the picture's column 65 % 30 = 5 and row 42 % 20 = 2 are expected.
    QTest::newRow("a chosen size repeats over a larger monitor") << QSize(70, 45)
        << QList<QRect>{{0, 0, 70, 45}} << std::optional(QSize(30, 20)) << QList<int>{0};
    // The width is cut at 20 and 30 columns, but 25 rows do not fill 30, so rows 25 to 29 show
    // rows 0 to 4 again.
    QTest::newRow("a chosen size is cut on a smaller monitor") << QSize(50, 30)
        << QList<QRect>{{0, 0, 20, 30}, {20, 0, 30, 30}} << std::optional(QSize(40, 25)) << QList<int>{0, 1};
    QTest::newRow("a monitor beyond the root window is cut") << QSize(40, 30)
        << QList<QRect>{{0, 0, 40, 30}, {30, 10, 20, 30}} << own << QList<int>{0, 1};
}

void TestScreenLayout::rootPictureShowsEachMonitorAtItsSize()
{
    QFETCH(QSize, root);
    QFETCH(QList<QRect>, monitors);
    QFETCH(std::optional<QSize>, pictureSize);
    QFETCH(QList<int>, stacking);

    QImage expected(root, QImage::Format_RGB32);
    expected.fill(Qt::black);
    // Painting in stacking order lets a later monitor overwrite an earlier one where they overlap;
    // what no monitor covers stays black.
    for (const int index : stacking) {
        const QRect area = monitors[index];
        const QSize size = pictureSize.value_or(area.size());
        const QImage picture = ExpectedPicture(Fill, size, size);
        for (int y = area.top(); y <= area.bottom() && y < root.height(); ++y) {
            for (int x = area.left(); x <= area.right() && x < root.width(); ++x)
                expected.setPixel(x, y, picture.pixel((x - area.left()) % size.width(), (y - area.top()) % size.height()));
        }
    }
    ScreenLayout layout{root, {}, 0};
    // The monitors go in as listed, not as stacked: the code under test has to find the stacking
    // itself.
    for (const QRect &area : monitors)
        layout.Monitors << ScreenMonitor{QString(), area};
    QCOMPARE(rootPicture(layout, pictureSize), expected);
}

void TestScreenLayout::packsEveryTrueColourLayout_data()
{
    QTest::addColumn<XPixelFormat>("format");
    // Each pixel's value, in the bits of the masks.
    QTest::addColumn<QList<quint32>>("values");

    QTest::newRow("32 bits, least significant byte first") << XPixelFormat{32, 0xFF0000, 0xFF00, 0xFF, false, 32}
        << QList<quint32>{0x123456, 0xFF8001};
    QTest::newRow("32 bits, most significant byte first") << XPixelFormat{32, 0xFF0000, 0xFF00, 0xFF, true, 32}
        << QList<quint32>{0x123456, 0xFF8001};
    QTest::newRow("32 bits, red in the lowest byte") << XPixelFormat{32, 0xFF, 0xFF00, 0xFF0000, false, 32}
        << QList<quint32>{0x563412, 0x0180FF};
    // Ten bits hold the channel shifted left by two, with its top two bits repeated below: 0x56
    // gives 0x159 and 0x80 gives 0x202.
    QTest::newRow("30 bits, 10 a channel") << XPixelFormat{32, 0x3FF00000, 0xFFC00, 0x3FF, false, 32}
        << QList<quint32>{0x04834159, 0x3FF80804};
    QTest::newRow("24 bits packed") << XPixelFormat{24, 0xFF0000, 0xFF00, 0xFF, false, 32}
        << QList<quint32>{0x123456, 0xFF8001};
    // The low bits are dropped: 0x12, 0x34 and 0x56 become 2, 13 and 10, and 2 << 11 | 13 << 5 |
    // 10 is 0x11AA.
    QTest::newRow("16 bits 5-6-5") << XPixelFormat{16, 0xF800, 0x07E0, 0x001F, false, 32}
        << QList<quint32>{0x11AA, 0xFC00};
    QTest::newRow("16 bits 5-6-5, most significant byte first") << XPixelFormat{16, 0xF800, 0x07E0, 0x001F, true, 8}
        << QList<quint32>{0x11AA, 0xFC00};
    QTest::newRow("15 bits 5-5-5") << XPixelFormat{16, 0x7C00, 0x03E0, 0x001F, false, 32}
        << QList<quint32>{0x08CA, 0x7E00};
}

void TestScreenLayout::packsEveryTrueColourLayout()
{
    QFETCH(XPixelFormat, format);
    QFETCH(QList<quint32>, values);
    QVERIFY(format.isSupported());
    // Three pixels, so that a 16- or 24-bit row needs padding.
    const Rgb32 pixels[] = {MakeRgb32(0x12, 0x34, 0x56), MakeRgb32(0xFF, 0x80, 0x01), MakeRgb32(0x12, 0x34, 0x56)};
    values << values.first();
    const int bytes = format.BitsPerPixel / 8;
    const qsizetype stride = format.stride(3);
    // The stride must be the smallest multiple of the pad that holds three pixels: 9 bytes become
    // 12 at 24 bits, 6 become 8 at 16 bits, and 6 stay 6 when the pad is 8 bits.
    QCOMPARE(stride % (format.ScanlinePad / 8), 0);
    QVERIFY(stride >= 3 * bytes && stride < 3 * bytes + format.ScanlinePad / 8);

    // The filler is not zero, so padding bytes that packRow leaves untouched fail the last check.
    QByteArray row(stride, '\x5A');
    format.packRow(pixels, 3, row.data());
    const quint32 used = format.RedMask | format.GreenMask | format.BlueMask;
    for (int x = 0; x < 3; ++x) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int shift = format.MostSignificantFirst ? 8 * (bytes - 1 - i) : 8 * i;
            value |= quint32(quint8(row[x * bytes + i])) << shift;
        }
        // Bits outside the three masks, such as the top bit at 5-5-5, may hold anything.
        QCOMPARE(value & used, values[x]);
    }
    QCOMPARE(row.mid(3 * bytes), QByteArray(stride - 3 * bytes, '\0'));
}

void TestScreenLayout::refusesLayoutsItCannotWrite_data()
{
    QTest::addColumn<XPixelFormat>("format");
    QTest::newRow("12 bits a pixel") << XPixelFormat{12, 0xF00, 0x0F0, 0x00F, false, 32};
    // 0xF0F000 covers bits 12 to 15 and 20 to 23, with a hole between them.
    QTest::newRow("a mask in two runs") << XPixelFormat{32, 0xF0F000, 0xFF00, 0xFF, false, 32};
    QTest::newRow("an empty mask") << XPixelFormat{32, 0xFF0000, 0, 0xFF, false, 32};
    QTest::newRow("a mask beyond the pixel") << XPixelFormat{16, 0x1F0000, 0x07E0, 0x001F, false, 32};
}

void TestScreenLayout::refusesLayoutsItCannotWrite()
{
    QFETCH(XPixelFormat, format);
    QVERIFY(!format.isSupported());
}

QTEST_GUILESS_MAIN(TestScreenLayout)
#include "tst_screenlayout.moc"
