#pragma once

#include "painter/FillSettings.h"

#include <QSize>
#include <QString>

// The largest side a picture may have.
constexpr int MaxPictureSide = 32767;

// Reads the values of corvel-render's options; each fails with EUsageError
// naming the option and the text.

// "WxH" with both sides from 1 to MaxPictureSide.
QSize ParseSizeOption(const QString &option, const QString &text);
// 0 to 5, or vertical, horizontal, top-left, top-right, bottom-left, bottom-right.
TFillKind ParseKindOption(const QString &option, const QString &text);
// Every colour text the settings file takes, blanks around it ignored likewise.
TColor ParseColorOption(const QString &option, const QString &text);
