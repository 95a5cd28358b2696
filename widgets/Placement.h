#pragma once

class QWidget;

// Moves a window that is about to be shown so that it is centred on its
// screen, frame included. The window manager tells a frame's size only once
// it has framed the window; until then the frame of a visible window of ours
// stands in for it, as one window manager frames them alike, else the frame
// the window manager says it will draw (FrameToCome), and without any the
// window itself is centred.
void CentreOnScreen(QWidget &window);
