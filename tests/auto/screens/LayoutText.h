#pragma once

#include "screens/ScreenLayout.h"

#include <QString>

#include <optional>

// A layout as one line, for comparing and for messages: the root's size,
// then each monitor as NAME=WxH+X+Y, the primary one marked with '*'
// ("3200x1080 *DUMMY0=1920x1080+0+0 DUMMY1=1280x1024+1920+0"); "none" for
// no layout.
QString LayoutText(const std::optional<ScreenLayout> &layout);
