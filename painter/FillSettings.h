#pragma once

#include "platform/Color.h"

#include <QtGlobal>

// The fill kind: 0 vertical, 1 horizontal, 2 to 5 the corner kinds (top-left,
// top-right, bottom-left, bottom-right).
using TFillKind = quint8;

constexpr TFillKind fkVertical = 0;
constexpr TFillKind fkHorizontal = 1;
constexpr TFillKind fkTopLeft = 2;
constexpr TFillKind fkTopRight = 3;
constexpr TFillKind fkBottomLeft = 4;
constexpr TFillKind fkBottomRight = 5;

// The kind a number paints as: 0 and below vertical, above 4 bottom-right.
// A stored "Orientation" that is missing or not a number reads as -1, so it
// loads as vertical.
constexpr TFillKind PaintedKind(qint32 kind)
{
    return kind <= fkVertical ? fkVertical : kind > fkBottomLeft ? fkBottomRight : TFillKind(kind);
}

// The fill a window holds before the stored one is loaded over it.
constexpr TColor DefaultTopColor = clAqua;
constexpr TColor DefaultBottomColor = clBlue;
constexpr TFillKind DefaultKind = fkTopLeft;

// What a picture shows: TopColor at step 0, BottomColor at the last step.
struct TFillSettings {
    TColor TopColor = DefaultTopColor;
    TColor BottomColor = DefaultBottomColor;
    TFillKind Orientation = DefaultKind;

    friend bool operator==(const TFillSettings &, const TFillSettings &) = default;
};
