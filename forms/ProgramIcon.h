#pragma once

#include <QImage>

// The program's picture: a ramp from orange at the top left to blue at the
// right, drawn by the fill painter. At 32 x 32 it is the window icon and the
// about box's picture; the desktop's icons are drawn at their own sizes.
QImage ProgramIconImage(int side = 32);
