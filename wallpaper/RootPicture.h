#pragma once

#include "platform/BmpFile.h"
#include "screens/ScreenLayout.h"

#include <QSize>

#include <functional>
#include <optional>

// Makes the rows of the picture for a screen of the given size.
using PictureOfSize = std::function<RowSource(QSize size)>;

// The rows of the root window's picture (layout.Root in size): each monitor's
// area shows the picture made for that monitor's own size, or for
// pictureSize when given, from the area's top-left corner on, repeated where
// the area is larger than the picture. Where monitors overlap the smaller
// lies on top, so that a monitor mirroring part of a larger one shows its
// whole picture; what no monitor shows is black.
RowSource RootPictureRows(const ScreenLayout &layout, const PictureOfSize &pictureOf,
                          std::optional<QSize> pictureSize = std::nullopt);
