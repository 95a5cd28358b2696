#pragma once

#include "platform/BmpFile.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// The screens a desktop background covers, in device pixels: the root
// window (the whole virtual screen) and each monitor's area on it.
struct ScreenLayout {
    QSize Root;
    // Never empty: a display without monitor information has one monitor
    // over the whole root window.
    QList<QRect> Monitors;
    // The index in Monitors of the primary monitor.
    qsizetype Primary = 0;

    QSize primarySize() const { return Monitors.at(Primary).size(); }
};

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
