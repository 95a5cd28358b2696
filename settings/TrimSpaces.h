#pragma once

#include <QString>

// Remove blanks (code 32 only; tabs stay) from the end, the start, or both.
void TrimRightSpaces(QString &s);
void TrimLeftSpaces(QString &s);
void TrimSpaces(QString &s);
