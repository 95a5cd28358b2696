/*
 * Draws a gradient one step at a time, so that a pixel keeps the colour of the last line over it.
 * The kind picks the number of steps and where the lines go; corner kinds draw a column, then a
 * row. The pen stays as the final line left it.
 */
#pragma once

#include "painter/FillSettings.h"
#include "painter/GradientRamp.h"
#include "platform/Canvas.h"

// The fill drawn the slow, literal way: every step's line or lines on the
// canvas, in order. The fast painter must give the same pixels.
inline void PaintFillLineByLine(TCanvas &c, const TFillSettings &fill, int sw, int sh, int dw, int dh)
{
    // A line at i covers pixels i - 1 and i, so the line at 5 repaints pixel 4.
    c.Pen.Width = 2;
    const int kind = fill.Orientation;
    const int e = kind == 0 ? sh : kind == 1 ? sw : dw;
    const GradientRamp ramp(fill.TopColor, fill.BottomColor, e);
    for (int i = 0; i <= e; ++i) {
        c.Pen.Color = ramp.colorAt(i);
        switch (kind) {
        case 0:
            c.MoveTo(0, i);
            c.LineTo(sw, i);
            break;
        case 1:
            c.MoveTo(i, 0);
            c.LineTo(i, sh);
            break;
        case 2:
            c.MoveTo(i, 0);
            c.LineTo(i, dh);
            c.MoveTo(0, i);
            c.LineTo(dw, i);
            break;
        case 3:
            c.MoveTo(dw - i, 0);
            c.LineTo(dw - i, dh);
            c.MoveTo(0, i);
            c.LineTo(dw, i);
            break;
        case 4:
            c.MoveTo(i, dh);
            c.LineTo(i, 0);
            // Past step dh the row would lie above the picture, so the pen stays at (i, 0).
            if (dh - i >= 0) {
                c.MoveTo(0, dh - i);
                c.LineTo(dw, dh - i);
            }
            break;
        default:
            c.MoveTo(dw - i, dh);
            c.LineTo(dw - i, 0);
            if (dh - i >= 0) {
                c.MoveTo(0, dh - i);
                c.LineTo(dw, dh - i);
            }
            break;
        }
    }
}
