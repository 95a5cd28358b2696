#include "platform/PngBand.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int FilterUp = 2;
constexpr int FilterPaeth = 4;

// Run-length coding pays while at least this share of the filtered bytes,
// in eighths, are zeros; below it Huffman coding alone packs as tightly, at
// several times the speed.
constexpr qint64 RunLengthZeroEighths = 6;

// zlib's memory levels for the two codings (see PngBand.h).
constexpr int RunLengthMemLevel = 6;
constexpr int HuffmanMemLevel = 8;

void toRgb(const Rgb32 *pixels, int width, unsigned char *out)
{
    for (int x = 0; x < width; ++x) {
        const Rgb32 p = pixels[x];
        *out++ = static_cast<unsigned char>(p >> 16);
        *out++ = static_cast<unsigned char>(p >> 8);
        *out++ = static_cast<unsigned char>(p);
    }
}

// The PNG Paeth predictor of a byte from the ones left (a), above (b) and
// above left (c) of it.
inline int paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

PngBand::~PngBand()
{
    if (m_openStreams > 0)
        deflateEnd(&m_runLength);
    if (m_openStreams > 1)
        deflateEnd(&m_huffman);
}

void PngBand::allocate(int width, int maxRows)
{
    m_width = width;
    const size_t rgbSize = 3 * size_t(width);
    const size_t filteredSize = size_t(maxRows) * size_t(FilteredRowSize(width));
    m_pixels.reset(new Rgb32[(1 + size_t(maxRows)) * size_t(width)]);
    m_rgbAbove.reset(new unsigned char[rgbSize]);
    m_rgbRow.reset(new unsigned char[rgbSize]);
    m_filtered.reset(new unsigned char[filteredSize]);
    std::fill_n(m_rgbRow.get(), rgbSize, 0);
    m_zeroRowCheck = adler32(adler32(0, nullptr, 0), m_rgbRow.get(), uInt(rgbSize));
    // Raw deflate: the caller writes the zlib stream's header and check.
    if (deflateInit2(&m_runLength, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, RunLengthMemLevel, Z_RLE) != Z_OK)
        throw std::bad_alloc();
    ++m_openStreams;
    if (deflateInit2(&m_huffman, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, HuffmanMemLevel, Z_HUFFMAN_ONLY) != Z_OK)
        throw std::bad_alloc();
    ++m_openStreams;
    // The bound is for one finished stream; the flush that ends all but the
    // last band adds an empty stored block of five bytes and up to a byte of
    // padding.
    m_deflatedCapacity = std::max(deflateBound(&m_runLength, uLong(filteredSize)),
                                  deflateBound(&m_huffman, uLong(filteredSize))) + 16;
    m_deflated.reset(new unsigned char[m_deflatedCapacity]);
}

void PngBand::start(int firstRow, int rows, bool last)
{
    m_firstRow = firstRow;
    m_rows = rows;
    m_last = last;
}

void PngBand::clearRowAbove()
{
    std::fill_n(m_pixels.get(), m_width, MakeRgb32(0, 0, 0));
}

void PngBand::copyRowAbove(const PngBand &above)
{
    std::copy_n(above.pixelRow(above.m_rows - 1), m_width, m_pixels.get());
}

qint64 PngBand::filterRow(int y, unsigned char *out)
{
    const Rgb32 *pixels = pixelRow(y);
    const int size = 3 * m_width;
    if (std::equal(pixels, pixels + m_width, pixelRow(y - 1))) {
        *out = FilterUp;
        std::memset(out + 1, 0, size_t(size));
        m_check = adler32_combine(adler32(m_check, out, 1), m_zeroRowCheck, size);
        return size;
    }
    toRgb(pixels, m_width, m_rgbRow.get());
    const unsigned char *row = m_rgbRow.get();
    const unsigned char *up = m_rgbAbove.get();
    unsigned char *residuals = out + 1;
    *out = FilterPaeth;
    qint64 zeros = 0;
    for (int i = 0; i < std::min(3, size); ++i) {
        residuals[i] = static_cast<unsigned char>(row[i] - up[i]);
        zeros += residuals[i] == 0;
    }
    for (int i = 3; i < size; ++i) {
        residuals[i] = static_cast<unsigned char>(row[i] - paeth(row[i - 3], up[i], up[i - 3]));
        zeros += residuals[i] == 0;
    }
    std::swap(m_rgbAbove, m_rgbRow);
    m_check = adler32(m_check, out, uInt(1 + size));
    return zeros;
}

void PngBand::filter()
{
    toRgb(pixelRow(-1), m_width, m_rgbAbove.get());
    const qint64 rowSize = FilteredRowSize(m_width);
    unsigned char *filtered = m_filtered.get();
    m_check = adler32(0, nullptr, 0);
    qint64 zeros = 0;
    for (int y = 0; y < m_rows; ++y)
        zeros += filterRow(y, filtered + y * rowSize);
    const qint64 size = filteredSize();
    m_almostAllZeros = (size - zeros) * 64 <= size;
    m_used = zeros * 8 >= size * RunLengthZeroEighths ? &m_runLength : &m_huffman;
}

bool PngBand::deflateRows()
{
    if (deflateReset(m_used) != Z_OK)
        return false;
    m_used->next_in = m_filtered.get();
    m_used->avail_in = uInt(filteredSize());
    m_used->next_out = m_deflated.get();
    m_used->avail_out = uInt(m_deflatedCapacity);
    const int result = deflate(m_used, m_last ? Z_FINISH : Z_SYNC_FLUSH);
    return m_last ? result == Z_STREAM_END : result == Z_OK && m_used->avail_in == 0 && m_used->avail_out > 0;
}
