#include "painter/Dither.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The pattern repeats every Period pixels across and down.
constexpr int Period = 256;
constexpr int AcrossFactor = 53;
constexpr int DownFactor = 239;
// Each row is the one above shifted RowShift pixels to the left: 53 * 19 = 239 (mod 256).
constexpr int RowShift = 19;
static_assert((AcrossFactor * RowShift - DownFactor) % Period == 0);

constexpr int bitReversed(int level)
{
    int bits = 0;
    for (int bit = 0; bit < 8; ++bit)
        bits |= ((level >> bit) & 1) << (7 - bit);
    return bits;
}

constexpr int threshold(int x, int y)
{
    return bitReversed((AcrossFactor * x + DownFactor * y) & (Period - 1));
}

// Row 0's thresholds twice over, each repeated in the four bytes of a pixel:
// row y's thresholds from x = 0 on start at (RowShift * y) mod 256.
constexpr std::array<quint32, 2 * Period> RowThresholds = [] {
    std::array<quint32, 2 * Period> thresholds{};
    for (int x = 0; x < 2 * Period; ++x)
        thresholds[size_t(x)] = quint32(threshold(x, 0)) * 0x01010101u;
    return thresholds;
}();

// A channel's lower value and its lifts.
std::pair<int, int> levelsOf(double channel)
{
    const double clamped = std::clamp(channel, 0.0, 255.0);
    const double lower = std::floor(clamped);
    // Thresholds k = 0..255 stand for (k + 0.5) / 256: those below the fraction lift.
    const int lifts = std::max(0, int(std::ceil((clamped - lower) * Period - 0.5)));
    // A fraction within 1/512 of the next value lifts every pixel: that value itself.
    if (lifts >= Period)
        return {int(lower) + 1, 0};
    return {int(lower), lifts};
}

// Adds 1 to each channel of row[0..count) whose lifts are more than its
// threshold. Lifts and thresholds are laid out like the pixels, a threshold
// repeated in every byte of its pixel, so the bytes pair up whatever the byte
// order; the high byte of a lift word is 0 and never lifts.
void ditherRun(Rgb32 *row, const quint32 *lifts, const quint32 *thresholds, int count)
{
    uchar *bytes = reinterpret_cast<uchar *>(row);
    const uchar *liftBytes = reinterpret_cast<const uchar *>(lifts);
    const uchar *thresholdBytes = reinterpret_cast<const uchar *>(thresholds);
    for (qsizetype i = 0; i < qsizetype(count) * 4; ++i)
        bytes[i] += uchar(liftBytes[i] > thresholdBytes[i]);
}

} // namespace

DitherLevels DitherLevelsOf(const ExactColor &color)
{
    const auto [r, liftR] = levelsOf(color.r);
    const auto [g, liftG] = levelsOf(color.g);
    const auto [b, liftB] = levelsOf(color.b);
    return {MakeRgb32(r, g, b), quint32(liftR) << 16 | quint32(liftG) << 8 | quint32(liftB)};
}

void DitherRow(Rgb32 *row, const quint32 *lifts, int width, int y)
{
    const quint32 *thresholds = RowThresholds.data() + ((RowShift * y) & (Period - 1));
    for (int start = 0; start < width; start += Period)
        ditherRun(row + start, lifts + start, thresholds, std::min(Period, width - start));
}
