#pragma once

#include "painter/FillSettings.h"

#include <QSize>
#include <QString>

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
