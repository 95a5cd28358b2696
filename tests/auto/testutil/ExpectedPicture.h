#pragma once

#include "painter/FillSettings.h"
#include "painter/Picture.h"

#include <QImage>
#include <QSize>

// The picture the program shows for fill at `size`: a white picture, the fill
// painted with size as its straight extent and the corner kinds spread over
// `outer`, then the bevel frame around the picture (unless framed is false,
// as with corvel-render --no-frame).
QImage ExpectedPicture(const TFillSettings &fill, QSize size, QSize outer, bool framed = true);

// The top-left `size` part of picture (all of it by default), as the painter's
// rows give it.
QImage PictureImage(const PictureDescription &picture, QSize size = QSize());

// The fill a window's TopColor, BottomColor and Orientation fields hold.
template <typename Window>
TFillSettings FillOf(const Window &window)
{
    return TFillSettings{window.TopColor, window.BottomColor, window.Orientation};
}
