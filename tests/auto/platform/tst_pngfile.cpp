// The PNG writer's bands: a plain gradient's bands take turns among a few,
// and every band joins once one filters to more than zeros, while earlier
// bands are still being encoded. Whenever that happens, the file holds every
// row in its place.
#include "platform/PngFile.h"
#include "testutil/Sandbox.h"

#include <QImage>
#include <QTest>

#include <cstdint>

class TestPngFile : public QObject {
    Q_OBJECT

private slots:
    void rowsStayInPlaceWhenTheBandsWiden_data();
    void rowsStayInPlaceWhenTheBandsWiden();
};

namespace {

// 1000 pixels make 3001 bytes a filtered row: bands of 174 rows.
constexpr int Width = 1000;

// A vertical ramp, one colour a row and each repeated for 8 rows, whose rows
// from noiseFrom on are noise instead.
Rgb32 pixelAt(int x, int y, int noiseFrom)
{
    if (y < noiseFrom)
        return Rgb32(0x102030 + (y / 8 % 200) * 0x010101);
    std::uint32_t h = std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return Rgb32(h & 0xffffff);
}

} // namespace

void TestPngFile::rowsStayInPlaceWhenTheBandsWiden_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("noiseFrom");
    QTest::newRow("noise from the first row") << 3000 << 0;
    QTest::newRow("noise from the third band, the turn still filling") << 3000 << 400;
    QTest::newRow("noise from the ninth band, the turn come round") << 3000 << 1500;
    QTest::newRow("noise in the last row only") << 3000 << 2999;
    QTest::newRow("no noise, the turn come round many times") << 3000 << 3000;
    QTest::newRow("fewer bands than take turns") << 500 << 200;
}

void TestPngFile::rowsStayInPlaceWhenTheBandsWiden()
{
    QFETCH(int, height);
    QFETCH(int, noiseFrom);
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.path(QStringLiteral("bands.png"));
    SavePngFile(path, Width, height, [noiseFrom](int y, Rgb32 *row) {
        for (int x = 0; x < Width; ++x)
            row[x] = pixelAt(x, y, noiseFrom);
    });

    const QImage image(path, "PNG");
    QCOMPARE(image.size(), QSize(Width, height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < Width; ++x) {
            if ((row[x] & 0xffffff) != pixelAt(x, y, noiseFrom))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }
}

QTEST_GUILESS_MAIN(TestPngFile)
#include "tst_pngfile.moc"
