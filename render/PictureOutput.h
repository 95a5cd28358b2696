#pragma once

#include "painter/BlendedRamp.h"
#include "painter/FillSettings.h"

#include <QSize>
#include <QString>

class QIODevice;

// One picture for corvel-render to make: the fill, the picture's size (the
// straight kinds' extent and the frame), the corner kinds' extent, whether
// the frame is drawn, and where the picture goes ("-" for standard output);
// then the space the ramp is mixed in and whether it is dithered (FillRows).
struct TRenderJob {
    TFillSettings Fill;
    QSize Size{1920, 1080};
    QSize Outer{1920, 1080};
    bool Frame = true;
    QString Output;
    BlendSpace Blend = BlendSpace::Srgb;
    bool Dither = false;
};

// Writes the job's picture: as BMP to standardOutput when the output is "-",
// as PNG when its name ends in ".png" (any case), otherwise as a 24-bit BMP
// file. Files are written atomically: on any failure no file is left and an
// existing file of that name stays as it was.
//
// Both formats are streamed row by row, so memory stays a few rows whatever
// the size. Fails with EFCreateError or EWriteError, or std::bad_alloc when
// even that memory runs out.
void WritePicture(const TRenderJob &job, QIODevice &standardOutput);
