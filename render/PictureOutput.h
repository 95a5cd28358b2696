#pragma once

#include "painter/Picture.h"

#include <QString>

class QIODevice;

// One picture for corvel-render to make, and where it goes ("-" for
// standard output).
struct TRenderJob {
    PictureDescription Picture;
    QString Output;
};

// Writes the job's picture: as BMP to standardOutput when the output is "-",
// as PNG when its name ends in ".png" (any case), otherwise as a 24-bit BMP
// file. Files are written atomically: on any failure no file is left and an
// existing file of that name stays as it was.
//
// Both formats are streamed row by row, so memory stays a few rows (a few
// bands of rows for PNG) whatever the size. Fails with EFCreateError or EWriteError, or std::bad_alloc when
// even that memory runs out.
void WritePicture(const TRenderJob &job, QIODevice &standardOutput);
