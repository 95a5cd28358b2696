#pragma once

#include "painter/FillSettings.h"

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
// Stores the name of the picture file last saved.
void RecordBmpFileName(const QString &FileName);
