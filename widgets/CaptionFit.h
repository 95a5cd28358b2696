#pragma once

class QMessageBox;

// Widens box, when it is shown, to what a window manager's title bar needs to
// show all of its caption.
void FitCaption(QMessageBox &box);
