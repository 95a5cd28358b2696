#pragma once

class QWidget;

// Moves a window that is about to be shown so that it is centred on its
// screen, frame included. Before the window is framed, its frame is the one
// the window manager says it will draw (FrameToCome); where it says nothing,
// the frame of a visible window of ours stands in for it, as one window
// manager frames them alike, and without any the window itself is centred.
void CentreOnScreen(QWidget &window);
