#pragma once

#include "painter/FillSettings.h"

#include <QSize>
#include <QString>

class QIODevice;

// One picture for corvel-render to make: the fill, the picture's size (the
// straight kinds' extent and the frame), the corner kinds' extent, whether
// the frame is drawn, and where the picture goes ("-" for standard output).
struct TRenderJob {
    TFillSettings Fill;
    QSize Size{1920, 1080};
    QSize Outer{1920, 1080};
    bool Frame = true;
    QString Output;
};

// Writes the job's picture: as BMP to standardOutput when the output is "-",
// as PNG when its name ends in ".png" (any case), otherwise as a 24-bit BMP
// file. Files are written atomically: on any failure no file is left and an
// existing file of that name stays as it was.
//
// BMP is streamed row by row, so memory stays small whatever the size; PNG
// goes through Qt's writer, which needs the whole 32-bit picture in memory.
// Fails with EFCreateError, EWriteError or EOutOfMemory.
void WritePicture(const TRenderJob &job, QIODevice &standardOutput);
