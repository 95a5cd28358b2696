#pragma once

#include <QIcon>

// The two-state glyph of the save-to-file button: a diskette in colour while
// the button is enabled, in greys while it is disabled.
QIcon SaveToFileGlyph();
