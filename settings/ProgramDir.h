#pragma once

#include <QString>

// The program's folder with its trailing '/': the settings file lives there
// and both save dialogs start there. Set from ProgramDir() when the program
// starts, before the first settings access; cleared when it ends.
extern QString AppDir;

// The folder of the running program file, with its trailing '/'.
QString ProgramDir();

// The one override of the program's folder, for tests: from now on
// ProgramDir() and AppDir are dir (with its trailing '/'), so that a program
// under test keeps its settings in a folder of the test's own. An empty dir
// gives ProgramDir() the real folder back and clears AppDir.
void OverrideProgramDir(const QString &dir);
