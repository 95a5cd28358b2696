#pragma once

#include "painter/Picture.h"

#include <QString>

#include <optional>

class QIODevice;

// One picture for corvel-render to make, and where it goes ("-" for
// standard output).
struct TRenderJob {
    PictureDescription Picture;
    QString Output;
};

// The formats corvel-render writes, chosen by the output's name: "-" (BMP on
// standard output) and names ending in ".bmp" are BMP, names ending in ".png"
// PNG, in any case; nullopt for every other name.
enum class PictureFormat { Bmp, Png };
std::optional<PictureFormat> PictureFormatOf(const QString &output);

// Writes the job's picture in the format of its output's name (BMP when the
// name gives none): to standardOutput when the output is "-", otherwise to a
// file. Files are written atomically: on any failure no file is left and an
// existing file of that name stays as it was.
//
// Both formats are streamed row by row, so memory stays a few rows (a few
// bands of rows for PNG) whatever the size. Fails with EFCreateError or EWriteError, or std::bad_alloc when
// even that memory runs out.
void WritePicture(const TRenderJob &job, QIODevice &standardOutput);
