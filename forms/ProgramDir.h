#pragma once

#include <QString>

// The folder of the program file, with its trailing '/'.
QString ProgramDir();

// For tests only: makes ProgramDir() answer `dir` (with its trailing '/')
// so that a window under test keeps its settings in a temporary folder. An
// empty dir gives the real folder back.
void SetProgramDirForTesting(const QString &dir);
