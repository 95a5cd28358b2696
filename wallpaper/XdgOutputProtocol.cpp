// The xdg-output protocol's interface tables, which wayland-scanner writes as
// C, compiled as C++: after the header, which declares them extern, so that
// they are the program's and not this file's own (as a C++ const would be).
#include "wallpaper/xdg-output-unstable-v1-client-protocol.h"

#include "wallpaper/xdg-output-unstable-v1-protocol.c"
