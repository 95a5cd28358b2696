#pragma once

#include "screens/ScreenLayout.h"

struct xcb_connection_t;
struct xcb_screen_t;

// What the X server itself says of its screens, in its own pixels, asked on
// a connection the caller holds.

// The root window's size and the monitors on it: RandR's active monitors
// with their names (RandR 1.5), else one monitor over the whole root window.
ScreenLayout XScreenLayout(xcb_connection_t *connection, const xcb_screen_t &screen);
