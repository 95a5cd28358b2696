/*
 * Trims spaces in place, finding the edge first so that the string is cut once.
 */
#include "settings/TrimSpaces.h"

void TrimRightSpaces(QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
}

void TrimLeftSpaces(QString &s)
{
    qsizetype start = 0;
    while (start < s.size() && s[start] == u' ')
        ++start;
    s.remove(0, start);
}

void TrimSpaces(QString &s)
{
    // An all-blank string is already empty after this step.
    TrimRightSpaces(s);
    TrimLeftSpaces(s);
}
