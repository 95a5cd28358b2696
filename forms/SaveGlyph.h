#pragma once

#include <QIcon>

// The glyph of the save-to-file button: a diskette in colour, greyed by the
// style while the button is disabled.
QIcon SaveToFileGlyph();
