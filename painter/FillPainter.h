#pragma once

#include "painter/FillSettings.h"
#include "platform/Canvas.h"

// Paints the gradient of fill on the canvas: for each step 0..E a 2-pixel line
// or two in the step's colour, E being sh for the vertical kind, sw for the
// horizontal one and dw for the corner kinds, which lay their lines out over
// dw x dh. Leaves the pen at width 2, in the last step's colour, where the
// last line ends. Fails with EZeroDivide or EInvalidOp, before drawing
// anything, when E is 0; draws nothing when E is negative.
void PaintFill(TCanvas &Canvas, const TFillSettings &Fill, int SW, int SH, int DW, int DH);

// Draws the sunken bevel frame with far corner (fw, fh): left and top edges in
// clBtnShadow, right and bottom edges in white, with a 2-pixel pen.
void DrawFrame(TCanvas &Canvas, int FW, int FH);
