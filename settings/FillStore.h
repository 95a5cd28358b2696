#pragma once

#include "painter/FillSettings.h"
#include "painter/Smoothing.h"

#include <QString>

// Fills Fill from the settings file over the values it already holds and
// returns the "Orientation" integer as read (-1 when missing or not a
// number). A colour text that is not a colour fails with EConvertError and
// stops the load there: the later fields keep what they held.
qint32 LoadFillSettings(TFillSettings &Fill);
// The same load from the settings file FileName instead.
qint32 LoadFillSettings(TFillSettings &Fill, const QString &FileName);
// Stores the fill's three values; fails with EIniFileException, earlier
// values staying written.
void SaveFillSettings(const TFillSettings &Fill);
// How smooth the pictures are made: "Blend" names the space (srgb, linear
// or oklab, in any case) and "Dither" is 0 or 1. A missing or unknown value
// reads as the default; nothing here fails on what the file holds.
TSmoothing LoadSmoothing();
TSmoothing LoadSmoothing(const QString &FileName);
// Stores both values; fails with EIniFileException.
void SaveSmoothing(const TSmoothing &Smoothing);
// Stores the name of the picture file last saved.
void RecordBmpFileName(const QString &FileName);
