#include "AppDir.h"

QString AppDir;
