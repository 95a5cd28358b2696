#pragma once

#include <QImage>
#include <QString>

// Empty when actual and expected have the same size and pixels; otherwise
// the first difference, row by row, as a message for QVERIFY2: "size 4x3,
// expected 5x3" or "pixel (2,1) is #ff0000, expected #00ff00" (#aarrggbb when
// either pixel is not opaque).
QString ImageDifference(const QImage &actual, const QImage &expected);
