#pragma once

class QMessageBox;

// Widens box, when it is shown, to what a window manager's title bar, or the
// one Qt draws itself on Wayland, needs to show all of its caption.
void FitCaption(QMessageBox &box);
