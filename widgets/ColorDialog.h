#pragma once

#include "platform/Color.h"

class QWidget;

// The colour dialog: Qt's own widget dialog, made afresh for every Execute
// and preset with Color (a system colour shows as the colour it stands for).
// The 16 custom colours are shared by every colour dialog of the program and
// kept in memory for the run: they are taken over only from a confirmed
// dialog and never stored anywhere.
class TColorDialog {
public:
    TColor Color = clBlack;

    // Runs the dialog modally over parent; true when the user confirmed a
    // colour, which is then in Color.
    bool Execute(QWidget *parent);
};
