#include "platform/BmpFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define CORVEL_PACK_AVX2
#endif

namespace {

constexpr qint64 BlockSize = 1 << 20;
constexpr int HeadersSize = 14 + 40;

void put16(char *&p, quint16 v)
{
    qToLittleEndian(v, p);
    p += 2;
}

void put32(char *&p, quint32 v)
{
    qToLittleEndian(v, p);
    p += 4;
}

// Packs pixels [x, width) into out as bytes of blue, green, red, and returns
// the end of what it wrote.
uchar *packBgrFrom(int x, const Rgb32 *pixels, int width, uchar *out)
{
    // Four pixels at a time become three little-endian words of blue, green, red.
    for (; x + 4 <= width; x += 4, out += 12) {
        const quint32 p0 = pixels[x] & 0xFFFFFF, p1 = pixels[x + 1] & 0xFFFFFF;
        const quint32 p2 = pixels[x + 2] & 0xFFFFFF, p3 = pixels[x + 3] & 0xFFFFFF;
        qToLittleEndian(p0 | p1 << 24, out);
        qToLittleEndian(p1 >> 8 | p2 << 16, out + 4);
        qToLittleEndian(p2 >> 16 | p3 << 8, out + 8);
    }
    for (; x < width; ++x) {
        const Rgb32 p = pixels[x];
        *out++ = uchar(p);
        *out++ = uchar(p >> 8);
        *out++ = uchar(p >> 16);
    }
    return out;
}

#if defined(CORVEL_PACK_AVX2)
// The same, eight pixels at a time: within each 16-byte half the colour
// bytes of its four pixels are gathered at the front, then the two 12-byte
// runs are joined. Each 32-byte store holds 24 bytes of pixels and 8 that the
// next store or the last pixels overwrite, so the loop stops while three
// more pixels remain.
__attribute__((target("avx2"))) uchar *packBgrAvx2(const Rgb32 *pixels, int width, uchar *out)
{
    const __m256i gather = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                            0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    int x = 0;
    for (; x + 11 <= width; x += 8, out += 24) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels + x));
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p, gather), join);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), packed);
    }
    return packBgrFrom(x, pixels, width, out);
}
#endif

// Packs width pixels into out as bytes of blue, green, red, and returns the
// end of what it wrote; nothing beyond it is written. Packing is most of the
// work of a BMP row, so it uses the widest registers the processor offers,
// as the compiler's run-time library found them at start-up (asking the
// processor again costs more than a row where it runs in a virtual machine).
uchar *packBgr(const Rgb32 *pixels, int width, uchar *out)
{
#if defined(CORVEL_PACK_AVX2)
    if (__builtin_cpu_supports("avx2"))
        return packBgrAvx2(pixels, width, out);
#endif
    return packBgrFrom(0, pixels, width, out);
}

// Collects what BmpStream produces and hands it to an AtomicFile.
class AtomicFileDevice : public QIODevice {
    Q_OBJECT

public:
    explicit AtomicFileDevice(AtomicFile &file) : m_file(file) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.write(data, size) ? size : -1;
    }

private:
    AtomicFile &m_file;
};

// The BMP stream of WriteBmp. Rows are buffered into large blocks; a failing
// write of the device raises EWriteError.
class BmpStream {
public:
    BmpStream(QIODevice &device, int width, int height);
    // Writes the headers; the caller then passes the rows bottom to top.
    void writeHeader();
    void writeRow(const Rgb32 *pixels);
    void finish();

private:
    void flushBlock();

    QIODevice &m_device;
    int m_width;
    int m_height;
    qint64 m_rowBytes;
    QByteArray m_block;
};

BmpStream::BmpStream(QIODevice &device, int width, int height)
    : m_device(device), m_width(width), m_height(height),
      m_rowBytes((qint64(width) * 3 + 3) / 4 * 4)
{
    m_block.reserve(BlockSize + m_rowBytes);
}

void BmpStream::writeHeader()
{
    char header[HeadersSize];
    char *p = header;
    *p++ = 'B';
    *p++ = 'M';
    put32(p, quint32(HeadersSize + m_rowBytes * m_height));
    put32(p, 0);            // reserved
    put32(p, HeadersSize);  // offset of the pixels
    put32(p, 40);           // information header size
    put32(p, quint32(m_width));
    put32(p, quint32(m_height)); // positive: rows bottom to top
    put16(p, 1);            // planes
    put16(p, 24);           // bits per pixel
    put32(p, 0);            // no compression
    put32(p, quint32(m_rowBytes * m_height));
    put32(p, PicturePixelsPerMetre);
    put32(p, PicturePixelsPerMetre);
    put32(p, 0);            // colours used
    put32(p, 0);            // important colours
    m_block.append(header, HeadersSize);
}

void BmpStream::writeRow(const Rgb32 *pixels)
{
    const qsizetype start = m_block.size();
    m_block.resize(start + m_rowBytes);
    auto *out = reinterpret_cast<uchar *>(m_block.data() + start);
    uchar *end = packBgr(pixels, m_width, out);
    std::fill(end, out + m_rowBytes, uchar(0));
    if (m_block.size() >= BlockSize)
        flushBlock();
}

void BmpStream::finish()
{
    flushBlock();
}

void BmpStream::flushBlock()
{
    if (m_block.isEmpty())
        return;
    if (m_device.write(m_block) != m_block.size())
        throw EWriteError();
    m_block.resize(0);
}

} // namespace

void WriteBmp(QIODevice &device, int width, int height, const RowSource &rows)
{
    BmpStream bmp(device, width, height);
    bmp.writeHeader();
    std::vector<Rgb32> row(size_t(std::max(width, 0)));
    for (int y = height - 1; y >= 0; --y) {
        rows(y, row.data());
        bmp.writeRow(row.data());
    }
    bmp.finish();
}

void SaveBmpFile(const QString &fileName, int width, int height, const RowSource &rows)
{
    AtomicFile file(fileName);
    if (!file.open())
        throw EFCreateError(fileName, file.openError());
    AtomicFileDevice device(file);
    WriteBmp(device, width, height, rows);
    if (!file.commit())
        throw EWriteError();
}

#include "BmpFile.moc"
