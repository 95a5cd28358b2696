#pragma once

#include <QString>

// The program's folder with its trailing '/'; the settings file lives there
// and both save dialogs start there. Set by the main window when it is
// created, before the first settings access.
extern QString AppDir;
