#pragma once

#include "painter/FillSettings.h"
#include "platform/Canvas.h"

// Paints the gradient of fill on the canvas: for each step 0..E a 2-pixel line
// or two in the step's colour, E being sh for the vertical kind, sw for the
// horizontal one and dw for the corner kinds, which lay their lines out over
// dw x dh. Leaves the pen at width 2, pmCopy, psInsideFrame, in the last
// step's colour. Fails with EZeroDivide or EInvalidOp, before drawing
// anything, when E is 0; draws nothing when E is negative.
void PaintFill(TCanvas &Canvas, const TFillSettings &Fill, int SW, int SH, int DW, int DH);

// Whether PaintFill with these extents paints every pixel of a Width x Height
// picture, so that what the picture held before cannot show. False when
// PaintFill would fail or draw nothing.
bool FillCoversPicture(const TFillSettings &Fill, int SW, int SH, int DW, int DH, int Width, int Height);

// Draws the sunken bevel frame with far corner (fw, fh): left and top edges in
// clBtnShadow, right and bottom edges in white, with a 2-pixel pen.
void DrawFrame(TCanvas &Canvas, int FW, int FH);

// Starts picture row y of a width x height picture as the main window's
// picture starts: white. FinishPictureRow then draws the part of the frame
// (DrawFrame at the picture's size) that falls on the row, unless framed is
// false; the fill goes in between. Rows can be made in any order.
void StartPictureRow(Rgb32 *row, int width);
void FinishPictureRow(Rgb32 *row, int y, int width, int height, bool framed);
