#pragma once

#include <QStringList>

// The command line's arguments as text. Fails with EUsageError when one is
// not valid UTF-8, the encoding of names here: as text it would name
// another file (its bad bytes replaced), and two such names the same one.
QStringList ArgumentsAsText(int argc, const char *const *argv);
