#include "platform/BmpFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <QIODevice>
#include <QtEndian>

#include <vector>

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
    int x = 0;
    // Four pixels at a time become three little-endian words of blue, green, red.
    for (; x + 4 <= m_width; x += 4, out += 12) {
        const quint32 p0 = pixels[x] & 0xFFFFFF, p1 = pixels[x + 1] & 0xFFFFFF;
        const quint32 p2 = pixels[x + 2] & 0xFFFFFF, p3 = pixels[x + 3] & 0xFFFFFF;
        qToLittleEndian(p0 | p1 << 24, out);
        qToLittleEndian(p1 >> 8 | p2 << 16, out + 4);
        qToLittleEndian(p2 >> 16 | p3 << 8, out + 8);
    }
    for (; x < m_width; ++x) {
        const Rgb32 p = pixels[x];
        *out++ = uchar(p);
        *out++ = uchar(p >> 8);
        *out++ = uchar(p >> 16);
    }
    for (qint64 pad = qint64(m_width) * 3; pad < m_rowBytes; ++pad)
        *out++ = 0;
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
        throw EFCreateError(fileName);
    AtomicFileDevice device(file);
    WriteBmp(device, width, height, rows);
    if (!file.commit())
        throw EWriteError();
}

#include "BmpFile.moc"
