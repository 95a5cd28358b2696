#pragma once

#include "painter/Picture.h"

// PaintPicture, with the canvas's band cut into bands of rows painted on a
// few threads at once: a picture the size of a large screen takes a fraction
// of the time, most of which goes to the system handing out its memory.
void PaintPictureOnThreads(TCanvas &canvas, const PictureDescription &picture);
