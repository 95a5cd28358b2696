#include "painter/BlendedRamp.h"
#include "painter/Dither.h"

#include <QTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

// The channels of an on-screen colour, red first.
std::array<int, 3> channelsOf(Rgb32 pixel)
{
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

std::array<double, 3> channelsOf(const ExactColor &color)
{
    return {color.r, color.g, color.b};
}

// The thresholds of the first `width` pixels of row y, as DitherRow applies
// them: a channel is lifted when its lifts are more than its threshold. Found
// by a binary search for each pixel's lowest lifting count, all pixels at once.
std::vector<int> rowThresholds(int y, int width)
{
    std::vector<int> lowest(size_t(width), 1), highest(size_t(width), 256);
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Rgb32> row(size_t(width), MakeRgb32(0, 0, 0));
        std::vector<quint32> lifts(static_cast<size_t>(width));
        for (size_t x = 0; x < lifts.size(); ++x)
            lifts[x] = quint32((lowest[x] + highest[x]) / 2);
        DitherRow(row.data(), lifts.data(), width, y);
        for (size_t x = 0; x < lifts.size(); ++x) {
            if (channelsOf(row[x])[2] == 1)
                highest[x] = int(lifts[x]);
            else
                lowest[x] = int(lifts[x]) + 1;
        }
    }
    for (int &threshold : lowest)
        threshold -= 1;
    return lowest;
}

} // namespace

// Ramps beyond 8 bits: the blend spaces and the dithering that brings a ramp
// to 8 bits without bands.
class TestSmoothRamp : public QObject {
    Q_OBJECT

private slots:
    void transferFunction();
    void okLabOfThePrimaries_data();
    void okLabOfThePrimaries();
    void midpoints_data();
    void midpoints();
    void endsAreTheTwoColours_data();
    void endsAreTheTwoColours();
    void srgbIsExactOnWholeValues();
    void levelsOfAChannel_data();
    void levelsOfAChannel();
    void everyLevelOnceInRowsAndColumns();
    void lowLevelsSpreadEvenly();
    void oneColourAveragesItsExactValue();
    void ditherRowFollowsThePattern_data();
    void ditherRowFollowsThePattern();
};

void TestSmoothRamp::transferFunction()
{
    QCOMPARE(SrgbToLinear(0), 0.0);
    QCOMPARE(SrgbToLinear(1), 1.0);
    QVERIFY(std::abs(SrgbToLinear(0.5) - 0.214041140) < 1e-9);
    QVERIFY(std::abs(LinearToSrgb(0.5) - 0.735356983) < 1e-9);
    // The straight segment at the dark end meets the curve.
    QVERIFY(std::abs(SrgbToLinear(0.04045) - 0.0031308) < 1e-7);
    // Every 8-bit value comes back from linear light.
    for (int v = 0; v < 256; ++v)
        QVERIFY2(std::abs(LinearToSrgb(SrgbToLinear(v / 255.0)) * 255 - v) < 1e-9, qPrintable(QString::number(v)));
}

void TestSmoothRamp::okLabOfThePrimaries_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("bLab");
    // The values Ottosson and CSS Color 4 publish for the sRGB primaries.
    QTest::newRow("white") << 1.0 << 1.0 << 1.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("black") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("red") << 1.0 << 0.0 << 0.0 << 0.627955 << 0.224863 << 0.125846;
    QTest::newRow("green") << 0.0 << 1.0 << 0.0 << 0.866440 << -0.233888 << 0.179498;
    QTest::newRow("blue") << 0.0 << 0.0 << 1.0 << 0.452014 << -0.032457 << -0.311528;
}

void TestSmoothRamp::okLabOfThePrimaries()
{
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, bLab);
    const OkLabColor lab = LinearToOkLab({r, g, b});
    QVERIFY2(std::abs(lab.L - L) < 1e-6, qPrintable(QString::number(lab.L, 'f', 8)));
    QVERIFY2(std::abs(lab.a - a) < 1e-6, qPrintable(QString::number(lab.a, 'f', 8)));
    QVERIFY2(std::abs(lab.b - bLab) < 1e-6, qPrintable(QString::number(lab.b, 'f', 8)));
    const LinearRgb back = OkLabToLinear(lab);
    QVERIFY(std::abs(back.r - r) < 1e-6 && std::abs(back.g - g) < 1e-6 && std::abs(back.b - b) < 1e-6);
}

void TestSmoothRamp::midpoints_data()
{
    QTest::addColumn<TColor>("first");
    QTest::addColumn<TColor>("last");
    QTest::addColumn<BlendSpace>("space");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    QTest::newRow("black to white, sRGB") << clBlack << clWhite << BlendSpace::Srgb << 127.5 << 127.5 << 127.5;
    // Half the light: 0.5 encodes as 0.73536.
    QTest::newRow("black to white, linear light") << clBlack << clWhite << BlendSpace::Linear << 187.516 << 187.516
                                                  << 187.516;
    // L = 0.5: an eighth of the light.
    QTest::newRow("black to white, OKLab") << clBlack << clWhite << BlendSpace::OkLab << 99.086 << 99.086 << 99.086;
    QTest::newRow("red to lime, linear light") << clRed << clLime << BlendSpace::Linear << 187.516 << 187.516 << 0.0;
    QTest::newRow("aqua to blue, OKLab") << clAqua << clBlue << BlendSpace::OkLab << 0.0 << 160.204 << 255.0;
    // OKLab goes round the dark middle that sRGB mixing gives blue to yellow.
    QTest::newRow("blue to yellow, OKLab") << clBlue << clYellow << BlendSpace::OkLab << 107.751 << 171.453
                                           << 199.039;
}

void TestSmoothRamp::midpoints()
{
    QFETCH(TColor, first);
    QFETCH(TColor, last);
    QFETCH(BlendSpace, space);
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    const ExactColor middle = BlendedRamp(first, last, 2, space).exactAt(1);
    const QString shown = QStringLiteral("%1 %2 %3").arg(middle.r).arg(middle.g).arg(middle.b);
    QVERIFY2(std::abs(middle.r - r) < 1e-3 && std::abs(middle.g - g) < 1e-3 && std::abs(middle.b - b) < 1e-3,
             qPrintable(shown));
    // The same step of a longer ramp.
    const ExactColor same = BlendedRamp(first, last, 1000, space).exactAt(500);
    QVERIFY(std::abs(same.r - middle.r) < 1e-9 && std::abs(same.g - middle.g) < 1e-9
            && std::abs(same.b - middle.b) < 1e-9);
}

void TestSmoothRamp::endsAreTheTwoColours_data()
{
    QTest::addColumn<BlendSpace>("space");
    QTest::newRow("sRGB") << BlendSpace::Srgb;
    QTest::newRow("linear light") << BlendSpace::Linear;
    QTest::newRow("OKLab") << BlendSpace::OkLab;
}

// Step 0 is the first colour and step E the last, rounded or dithered; only
// the low three bytes of a colour count, as in the program's own ramp.
void TestSmoothRamp::endsAreTheTwoColours()
{
    QFETCH(BlendSpace, space);
    const TColor first = TColor(0x7F0CC84D), last = TColor(0x8082031E);
    for (qint64 extent : {1, 2, 255, 32767}) {
        const BlendedRamp ramp(first, last, extent, space);
        QCOMPARE(ramp.roundedAt(0), ColorToRgb(first & 0xFFFFFF));
        QCOMPARE(ramp.roundedAt(extent), ColorToRgb(last & 0xFFFFFF));
        QCOMPARE(DitherLevelsOf(ramp.exactAt(0)).lower, ColorToRgb(first & 0xFFFFFF));
        QCOMPARE(DitherLevelsOf(ramp.exactAt(0)).lifts, 0u);
        QCOMPARE(DitherLevelsOf(ramp.exactAt(extent)).lower, ColorToRgb(last & 0xFFFFFF));
        QCOMPARE(DitherLevelsOf(ramp.exactAt(extent)).lifts, 0u);
    }
}

// Where (last - first) * i / E is a whole number the exact sRGB value is that
// number, never a hair below it, so it is not dithered; elsewhere it is the
// ramp the program rounds.
void TestSmoothRamp::srgbIsExactOnWholeValues()
{
    const TColor first = RGBColor(0, 255, 7), last = RGBColor(255, 0, 200);
    for (qint64 extent : {3, 5, 15, 17, 51, 85, 255, 765, 2160}) {
        const BlendedRamp ramp(first, last, extent, BlendSpace::Srgb);
        for (qint64 step = 0; step <= extent; ++step) {
            const std::array<double, 3> exact = channelsOf(ramp.exactAt(step));
            const std::array<int, 3> from = channelsOf(ColorToRgb(first)), to = channelsOf(ColorToRgb(last));
            for (int c = 0; c < 3; ++c) {
                const qint64 numerator = from[c] * extent + (to[c] - from[c]) * step;
                QCOMPARE(std::floor(exact[c]), double(numerator / extent));
                if (numerator % extent == 0)
                    QCOMPARE(exact[c], double(numerator / extent));
            }
        }
    }
}

void TestSmoothRamp::levelsOfAChannel_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("lifts");
    QTest::newRow("a whole value") << 10.0 << 10 << 0;
    QTest::newRow("half way") << 10.5 << 10 << 128;
    QTest::newRow("a quarter") << 0.25 << 0 << 64;
    QTest::newRow("below 1/512 is not lifted") << 10.0019 << 10 << 0;
    QTest::newRow("just above 1/512 lifts once") << 10.0021 << 10 << 1;
    QTest::newRow("within 1/512 of the next value is that value") << 10.9981 << 11 << 0;
    QTest::newRow("a hair below a whole value") << 128 - 1e-9 << 128 << 0;
    QTest::newRow("the top") << 255.0 << 255 << 0;
    QTest::newRow("the bottom") << 0.0 << 0 << 0;
}

void TestSmoothRamp::levelsOfAChannel()
{
    QFETCH(double, value);
    QFETCH(int, lower);
    QFETCH(int, lifts);
    // The same value in each channel gives the same levels in each.
    const DitherLevels levels = DitherLevelsOf({value, value, value});
    QCOMPARE(levels.lower, MakeRgb32(lower, lower, lower));
    QCOMPARE(levels.lifts, quint32(lifts) * 0x010101u);
    // Each channel on its own.
    const DitherLevels green = DitherLevelsOf({0, value, 255});
    QCOMPARE(green.lower, MakeRgb32(0, lower, 255));
    QCOMPARE(green.lifts, quint32(lifts) << 8);
}

// Any 256 pixels in a row or in a column hold each threshold once.
void TestSmoothRamp::everyLevelOnceInRowsAndColumns()
{
    for (int line : {0, 1, 19, 255, 256, 1000, 32766}) {
        for (int start : {0, 37, 255, 32511}) {
            std::vector<int> acrossSeen(256), downSeen(256);
            const std::vector<int> across = rowThresholds(line, start + 256);
            for (int i = start; i < start + 256; ++i) {
                ++acrossSeen[size_t(across[size_t(i)])];
                ++downSeen[size_t(rowThresholds(i, line + 1)[size_t(line)])];
            }
            QCOMPARE(acrossSeen, std::vector<int>(256, 1));
            QCOMPARE(downSeen, std::vector<int>(256, 1));
        }
    }
}

// The pixels under the lowest n levels, a density of n / 256, are never
// closer than 0.65 of the spacing of an even grid of that density: no clumps.
void TestSmoothRamp::lowLevelsSpreadEvenly()
{
    constexpr int Side = 300;
    for (int levels = 1; levels <= 128; levels *= 2) {
        std::vector<QPoint> lifted;
        for (int y = 0; y < Side; ++y) {
            const std::vector<int> thresholds = rowThresholds(y, Side);
            for (int x = 0; x < Side; ++x)
                if (thresholds[size_t(x)] < levels)
                    lifted.push_back(QPoint(x, y));
        }
        const double spacing = std::sqrt(256.0 / levels);
        // The points come row by row: later ones a row too far down cannot be nearer.
        double nearest = Side;
        for (size_t i = 0; i < lifted.size(); ++i)
            for (size_t j = i + 1; j < lifted.size() && lifted[j].y() - lifted[i].y() < nearest; ++j)
                nearest = std::min(nearest, std::hypot(lifted[j].x() - lifted[i].x(), lifted[j].y() - lifted[i].y()));
        QVERIFY2(nearest >= 0.65 * spacing,
                 qPrintable(QStringLiteral("%1 levels: nearest %2, spacing %3").arg(levels).arg(nearest).arg(spacing)));
    }
}

// A row of one colour dithered averages the colour within 1/512 over any
// 256 pixels: for fractions in steps of 1/1024, on rows far apart.
void TestSmoothRamp::oneColourAveragesItsExactValue()
{
    constexpr int Width = 256;
    for (int k = 0; k <= 1024; ++k) {
        const double value = 100 + k / 1024.0;
        const DitherLevels levels = DitherLevelsOf({value, 255 - value, 0});
        for (int y : {0, 7, 4321}) {
            std::vector<Rgb32> row(Width, levels.lower);
            const std::vector<quint32> lifts(Width, levels.lifts);
            DitherRow(row.data(), lifts.data(), Width, y);
            double red = 0, green = 0;
            for (Rgb32 pixel : row) {
                red += channelsOf(pixel)[0];
                green += channelsOf(pixel)[1];
            }
            QVERIFY2(std::abs(red / Width - value) <= 1.0 / 512 + 1e-12, qPrintable(QString::number(value)));
            QVERIFY2(std::abs(green / Width - (255 - value)) <= 1.0 / 512 + 1e-12, qPrintable(QString::number(value)));
        }
    }
}

void TestSmoothRamp::ditherRowFollowsThePattern_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("y");
    QTest::newRow("one pixel") << 1 << 0;
    QTest::newRow("less than a period") << 100 << 3;
    QTest::newRow("several periods and a part") << 700 << 255;
    QTest::newRow("widest row, last row") << 32767 << 32766;
}

// The row kernel lifts each channel on its own: exactly those whose lifts are
// above the pixel's threshold; and it leaves the high byte.
void TestSmoothRamp::ditherRowFollowsThePattern()
{
    QFETCH(int, width);
    QFETCH(int, y);
    std::vector<Rgb32> row(static_cast<size_t>(width));
    std::vector<quint32> lifts(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Channels all over the range, lifts from 0 to 255.
        row[size_t(x)] = MakeRgb32(x % 255, (x * 7) % 255, 254 - x % 255);
        lifts[size_t(x)] = quint32(x * 13 % 256) << 16 | quint32(x * 101 % 256) << 8 | quint32(255 - x % 256);
    }
    std::vector<Rgb32> dithered = row;
    DitherRow(dithered.data(), lifts.data(), width, y);
    const std::vector<int> thresholds = rowThresholds(y, width);
    for (int x = 0; x < width; ++x) {
        const int threshold = thresholds[size_t(x)];
        const std::array<int, 3> before = channelsOf(row[size_t(x)]);
        const std::array<int, 3> after = channelsOf(dithered[size_t(x)]);
        const std::array<int, 3> lift = channelsOf(lifts[size_t(x)]);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(after[c], before[c] + (lift[c] > threshold ? 1 : 0));
        QCOMPARE(dithered[size_t(x)] >> 24, 0xFFu);
    }
}

QTEST_APPLESS_MAIN(TestSmoothRamp)
#include "tst_smoothramp.moc"
