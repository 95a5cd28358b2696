#pragma once

#include "platform/BmpFile.h"

#include <QSize>
#include <QString>

#include <optional>

// Writes a width x height picture as an 8-bit RGB PNG file under fileName,
// atomically, asking rows for y = 0 to height - 1 on the calling thread and
// encoding bands of them on a few others meanwhile, so memory stays a few
// bands whatever the size. Fails with
// EFCreateError when the file cannot be created and EWriteError when writing
// fails; either way an existing file of that name is left untouched, unless it
// had to be written in place (AtomicFile).
void SavePngFile(const QString &fileName, int width, int height, const RowSource &rows);

// The size of the PNG picture in the file, from its header; nothing when the
// file cannot be read or is no PNG file.
std::optional<QSize> PngPictureSize(const QString &fileName);
