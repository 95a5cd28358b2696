#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QIODevice;

// Streams an uncompressed 24-bit Windows BMP file: the 14-byte file header,
// the 40-byte information header, then the pixel rows from the bottom row up,
// each padded to a multiple of 4 bytes. Rows are buffered into large blocks;
// a failing write of the device raises EWriteError.
class BmpStream {
public:
    BmpStream(QIODevice &device, int width, int height);
    // Writes the headers; the caller then passes the rows bottom to top.
    void writeHeader();
    void writeRow(const QRgb *pixels);
    void finish();

    static qint64 fileSize(int width, int height);

private:
    void flushBlock();

    QIODevice &m_device;
    int m_width;
    int m_height;
    qint64 m_rowBytes;
    QByteArray m_block;
};

// Produces row y of the picture into `row` (width pixels).
using RowSource = std::function<void(int y, QRgb *row)>;

// Streams a width x height picture as BMP to device, asking rows for y =
// height - 1 down to 0. Fails with EWriteError when the device refuses a block.
void WriteBmp(QIODevice &device, int width, int height, const RowSource &rows);

// Writes a width x height picture as a BMP file under fileName, whatever its
// extension, atomically. Fails with EFCreateError when the file cannot be
// created and EWriteError when writing fails; either way an existing file of
// that name is left untouched.
void SaveBmpFile(const QString &fileName, int width, int height, const RowSource &rows);
void SaveBitmapToFile(const QImage &image, const QString &fileName);
