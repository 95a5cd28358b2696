#pragma once

#include <QImage>

// The program's 32 x 32 picture: a ramp from orange at the top left to blue
// at the right, drawn by the fill painter. Used for the window icon and in
// the about box.
QImage ProgramIconImage();
