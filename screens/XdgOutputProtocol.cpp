// The xdg-output protocol's interface tables, which wayland-scanner writes as
// C, compiled as C++: after the header, which declares them extern, so that
// they are the program's and not this file's own (as a C++ const would be).
// The tables' hidden visibility, which the header's declarations lack, is
// moot in a program and not worth a warning.
#include "screens/xdg-output-unstable-v1-client-protocol.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "screens/xdg-output-unstable-v1-protocol.c"
#pragma GCC diagnostic pop
