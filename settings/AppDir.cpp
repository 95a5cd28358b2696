/*
 * Holds the program folder's path, empty until the program assigns it.
 */
#include "settings/AppDir.h"

QString AppDir;
