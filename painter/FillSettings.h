#pragma once

#include "platform/Color.h"

#include <QtGlobal>

// The fill kind: 0 vertical, 1 horizontal, 2 to 5 the corner kinds (top-left,
// top-right, bottom-left, bottom-right). Any value above 4 paints as 5.
using TFillKind = quint8;

constexpr TFillKind fkVertical = 0;
constexpr TFillKind fkHorizontal = 1;
constexpr TFillKind fkTopLeft = 2;
constexpr TFillKind fkTopRight = 3;
constexpr TFillKind fkBottomLeft = 4;
constexpr TFillKind fkBottomRight = 5;

// What a picture shows: TopColor at step 0, BottomColor at the last step.
struct TFillSettings {
    TColor TopColor = clAqua;
    TColor BottomColor = clBlue;
    TFillKind Orientation = fkTopLeft;

    friend bool operator==(const TFillSettings &, const TFillSettings &) = default;
};
