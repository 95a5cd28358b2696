#pragma once
// The layout itself is screens/ScreenLayout.h; the root window's picture from it, RootPicture.h.
#include "wallpaper/RootPicture.h"
