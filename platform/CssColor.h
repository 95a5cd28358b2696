#pragma once

#include "platform/Color.h"

#include <QString>

#include <optional>

// The colour texts of CSS, which most Linux tools take too: "#RRGGBB", "#RGB"
// (each digit doubled) and the 148 CSS named colours, letters in any case.
// These are red first, as written, unlike a TColor's number. Anything else,
// blanks included, gives nullopt.
std::optional<TColor> CssTextToColor(const QString &text);
