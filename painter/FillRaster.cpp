/*
 * Finds the last line over each pixel and writes only that line's colour. The constructor turns
 * the fill kind into a vertical and a horizontal family of lines and resolves the vertical one
 * into a step and a pixel per column. For each row, paintRow finds the horizontal step and splits
 * the columns between the two families; on equal steps the horizontal line wins, as it is drawn
 * second. PaintBand picks the kind of store and, after the last streamed row, calls
 * finishStreamedRows.
 */
#include "painter/FillRaster.h"

#include <algorithm>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
bool streamAligned(const Rgb32 *pixel)
{
    return reinterpret_cast<quintptr>(pixel) % sizeof(__m128i) == 0;
}
#endif

// Streaming stores need a 16-byte aligned address, so single pixels are written up to the first
// aligned one, then four at a time; the closing fill writes the rest. paintRow may pass a range
// whose end lies before its begin, and the comparisons then let nothing be written.
void fillSpan(Rgb32 *row, qint64 begin, qint64 end, Rgb32 colour, FillRaster::Stores stores)
{
    Rgb32 *at = row + begin;
    Rgb32 *const stop = row + end;
#ifdef __SSE2__
    if (stores == FillRaster::Stores::Streamed) {
        while (at < stop && !streamAligned(at))
            *at++ = colour;
        const __m128i four = _mm_set1_epi32(int(colour));
        for (; stop - at >= 4; at += 4)
            _mm_stream_si128(reinterpret_cast<__m128i *>(at), four);
    }
#else
    Q_UNUSED(stores);
#endif
    if (at < stop)
        std::fill(at, stop, colour);
}

// Source and row share the column index but not their alignment. Only the destination is brought
// to 16 bytes, so the source needs the unaligned load.
void copySpan(const Rgb32 *from, Rgb32 *row, qint64 begin, qint64 end, FillRaster::Stores stores)
{
    const Rgb32 *source = from + begin;
    Rgb32 *at = row + begin;
    Rgb32 *const stop = row + end;
#ifdef __SSE2__
    if (stores == FillRaster::Stores::Streamed) {
        while (at < stop && !streamAligned(at))
            *at++ = *source++;
        for (; stop - at >= 4; at += 4, source += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source));
            _mm_stream_si128(reinterpret_cast<__m128i *>(at), four);
        }
    }
#else
    Q_UNUSED(stores);
#endif
    if (at < stop)
        std::copy(source, source + (stop - at), at);
}

} // namespace

qint64 FillRaster::extentOf(TFillKind kind, int sw, int sh, int dw)
{
    switch (PaintedKind(kind)) {
    case fkVertical:
        return sh;
    case fkHorizontal:
        return sw;
    default:
        return dw;
    }
}

// A line runs between 0 and spanTo, whichever is lower: spanTo = -20 gives [-20, 0), which touches
// no picture pixel.
FillRaster::LineFamily FillRaster::family(qint64 origin, int direction, qint64 lastStep, qint64 spanTo)
{
    return {true, origin, direction, lastStep, std::min<qint64>(0, spanTo), std::max<qint64>(0, spanTo)};
}

qint64 FillRaster::LineFamily::latestStepAt(qint64 c) const
{
    // Lines at c and c + 1 cover c; with direction +-1 the step of a position
    // p is (p - origin) * direction.
    qint64 latest = -1;
    // With origin 100 and direction -1, c = 30 is covered from positions 30 and 31, steps 70 and
    // 69, so 70 is the latest.
    for (qint64 position : {c, c + 1}) {
        const qint64 step = (position - origin) * direction;
        if (step >= 0 && step <= lastStep)
            latest = std::max(latest, step);
    }
    return latest;
}

FillRaster::FillRaster(const TFillSettings &fill, int sw, int sh, int dw, int dh, int imageWidth, StepPixel stepPixel)
    : m_extent(extentOf(fill.Orientation, sw, sh, dw)),
      m_ramp(fill.TopColor, fill.BottomColor, m_extent),
      m_stepPixel(std::move(stepPixel)),
      m_width(std::max(imageWidth, 0))
{
    const qint64 e = m_extent;
    switch (PaintedKind(fill.Orientation)) {
    case fkVertical:
        m_horizontal = family(0, 1, e, sw);
        break;
    case fkHorizontal:
        m_vertical = family(0, 1, e, sh);
        break;
    case fkTopLeft:
        m_vertical = family(0, 1, e, dh);
        m_horizontal = family(0, 1, e, dw);
        break;
    case fkTopRight:
        m_vertical = family(dw, -1, e, dh);
        m_horizontal = family(0, 1, e, dw);
        break;
    case fkBottomLeft:
        m_vertical = family(0, 1, e, dh);
        // Step dh puts the horizontal line at row 0, and later steps draw only their vertical
        // line. With dh = 60 and e = 100, steps 61 to 100 have no horizontal line.
        m_horizontal = family(dh, -1, std::min<qint64>(e, dh), dw);
        break;
    default:
        m_vertical = family(dw, -1, e, dh);
        m_horizontal = family(dh, -1, std::min<qint64>(e, dh), dw);
        break;
    }

    // The column tables stay empty here and the covered range stays [0, 0), so paintRow never
    // reads them.
    if (!m_vertical.present || e < 0)
        return;
    m_columnStep.resize(size_t(m_width));
    m_columnColor.resize(size_t(m_width));
    // Starting at the far end lets min find the first covered column; if there is none, the range
    // stays empty.
    m_coveredBegin = m_width;
    for (qint64 x = 0; x < m_width; ++x) {
        const qint64 step = m_vertical.latestStepAt(x);
        m_columnStep[size_t(x)] = step;
        if (step >= 0) {
            m_columnColor[size_t(x)] = pixelAt(step);
            m_coveredBegin = std::min(m_coveredBegin, x);
            m_coveredEnd = x + 1;
        }
    }
}

void FillRaster::finishStreamedRows()
{
#ifdef __SSE2__
    // Streaming stores are weakly ordered: without the fence, another thread could see a later
    // "done" signal before the pixels themselves.
    _mm_sfence();
#endif
}

FillRaster::Stores FillRaster::storesFor(const PixelBand &band)
{
    // At the size of a large screen, in a window, streaming takes about half the time.
    constexpr qsizetype StreamedBandBytes = 16 * 1024 * 1024;
    // The height is widened before multiplying, so the product is not formed in int. A used band
    // of 3840 x 2160 takes about 33 million bytes and is streamed; one of 1920 x 1080 takes about
    // 8 million and is not.
    const bool streamed =
        !band.fresh && qsizetype(band.height) * band.stride * qsizetype(sizeof(Rgb32)) > StreamedBandBytes;
    return streamed ? Stores::Streamed : Stores::Cached;
}

void FillRaster::paintRow(qint64 y, Rgb32 *row, Stores stores) const
{
    if (m_extent < 0)
        return;
    const qint64 rowStep = m_horizontal.present ? m_horizontal.latestStepAt(y) : -1;
    const qint64 hBegin = std::clamp<qint64>(m_horizontal.spanBegin, 0, m_width);
    const qint64 hEnd = std::clamp<qint64>(m_horizontal.spanEnd, 0, m_width);
    const bool columnsReachRow = m_vertical.present && m_vertical.spans(y) && m_coveredBegin < m_coveredEnd;

    // Within a row the vertical lines' steps rise (or fall) monotonically
    // across the covered columns, so the columns where a vertical line is
    // later than the row's horizontal line form one range [vBegin, vEnd).
    qint64 vBegin = 0, vEnd = 0;
    if (columnsReachRow) {
        const auto first = m_columnStep.begin() + m_coveredBegin;
        const auto last = m_columnStep.begin() + m_coveredEnd;
        if (rowStep < 0) {
            vBegin = m_coveredBegin;
            vEnd = m_coveredEnd;
        } else if (m_vertical.direction > 0) {
            // For the top-left kind with dw = dh = 100, row 10 has rowStep 11 and column x has
            // step x + 1, so the vertical colours start at column 11. For the top-right kind
            // column x has step 100 - x, and they end before column 89.
            vBegin = std::partition_point(first, last, [&](qint64 s) { return s <= rowStep; }) - m_columnStep.begin();
            vEnd = m_coveredEnd;
        } else {
            vBegin = m_coveredBegin;
            vEnd = std::partition_point(first, last, [&](qint64 s) { return s > rowStep; }) - m_columnStep.begin();
        }
        // Covered columns outside the horizontal line's span keep their vertical colour too.
        const auto copy = [&](qint64 b, qint64 e) { copySpan(m_columnColor.data(), row, b, e, stores); };
        if (rowStep < 0) {
            copy(vBegin, vEnd);
        } else {
            copy(m_coveredBegin, std::min(m_coveredEnd, hBegin));
            copy(std::max(vBegin, hBegin), std::min(vEnd, hEnd));
            // With dw = 100 in a wider picture, column 100 is such a column: the vertical line at
            // 100 covers columns 99 and 100, but the horizontal span ends at 99.
            copy(std::max(m_coveredBegin, hEnd), m_coveredEnd);
        }
    }
    if (rowStep < 0)
        return;
    const Rgb32 colour = pixelAt(rowStep);
    if (vBegin < vEnd) {
        fillSpan(row, hBegin, std::min(hEnd, vBegin), colour, stores);
        fillSpan(row, std::max(hBegin, vEnd), hEnd, colour, stores);
    } else {
        fillSpan(row, hBegin, hEnd, colour, stores);
    }
}

bool FillRaster::coversRow(qint64 y) const
{
    if (m_extent < 0)
        return m_width == 0;
    // The vertical lines cover one range of columns in the rows they span,
    // the row's horizontal line another; together they must reach from the
    // first column to the last.
    qint64 begin[2] = {0, 0};
    qint64 end[2] = {0, 0};
    if (m_vertical.present && m_vertical.spans(y)) {
        begin[0] = m_coveredBegin;
        end[0] = m_coveredEnd;
    }
    if (m_horizontal.present && m_horizontal.latestStepAt(y) >= 0) {
        begin[1] = std::clamp<qint64>(m_horizontal.spanBegin, 0, m_width);
        end[1] = std::clamp<qint64>(m_horizontal.spanEnd, 0, m_width);
    }
    qint64 reached = 0;
    // The second pass lets a range join once the other has reached it: with [20, 100) and [0, 40),
    // the first pass gets to 40 and the second to 100.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (begin[i] < end[i] && begin[i] <= reached)
                reached = std::max(reached, end[i]);
    return reached >= m_width;
}
