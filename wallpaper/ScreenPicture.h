#pragma once

#include "painter/FillSettings.h"
#include "platform/BmpFile.h"

#include <QSize>

// The rows of the picture the main window shows for fill when its client area
// is `size` and its outer size is the same, as with the title bar hidden on a
// whole screen: a white row, the fill's lines with the corner kinds spread
// over `size`, and the bevel frame unless framed is false. Rows can be asked
// for in any order; the source keeps what it needs. Fails as the painter does
// when the kind's extent is 0.
RowSource ScreenPictureRows(const TFillSettings &fill, QSize size, bool framed = true);
