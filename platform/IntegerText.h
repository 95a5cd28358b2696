#pragma once

#include <QString>

#include <optional>

// Reads an integer text: leading blanks (code 32 only), then either decimal
// digits with an optional sign, or one of the prefixes "$", "0x", "0X", "x",
// "X" followed by at most 32 bits of hexadecimal digits taken as an unsigned
// bit pattern ("$FFFFFFFF" is -1). Nothing may follow the digits.
std::optional<qint32> TryStrToInt(QStringView text);

// As TryStrToInt, failing with EConvertError "'text' is not a valid integer value".
qint32 StrToInt(const QString &text);
