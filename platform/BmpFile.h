#pragma once

#include "platform/Color.h"

#include <QString>

#include <functional>

class QIODevice;

// The resolution every picture file records: 96 dots per inch.
constexpr quint32 PicturePixelsPerMetre = 3780;

// Produces row y of the picture into `row` (width pixels).
using RowSource = std::function<void(int y, Rgb32 *row)>;

// Streams a width x height picture to device as an uncompressed 24-bit BMP:
// the 14-byte file header, the 40-byte information header, then the rows from
// the bottom up (rows is asked for y = height - 1 down to 0), each padded to a
// multiple of 4 bytes. Fails with EWriteError when the device refuses a block.
void WriteBmp(QIODevice &device, int width, int height, const RowSource &rows);

// Writes a width x height picture as a BMP file under fileName, whatever its
// extension, atomically. Fails with EFCreateError when the file cannot be
// created and EWriteError when writing fails; either way an existing file of
// that name is left untouched, unless it had to be written in place
// (AtomicFile).
void SaveBmpFile(const QString &fileName, int width, int height, const RowSource &rows);
