#pragma once

#include "painter/BlendedRamp.h"

// Ordered dithering to 8 bits per channel.
//
// The threshold of pixel (x, y) is one of 256 levels: the interleaved gradient
// (53x + 239y) mod 256 with its bits reversed. Any 256 pixels in a row, or in a
// column, hold each level once, so a row or column of one colour averages the
// exact colour to 1/512 of a step; and the pixels under the lowest 2^k levels
// form an even lattice, so lifted pixels neither clump nor line up. The pattern
// depends on the pixel's place alone: rows can be dithered in any order.

// What a pixel of an unrounded colour is dithered between: in each channel the
// lower of the two 8-bit values around it, and how many of the 256 thresholds
// (the lowest ones) lift it to the value above. The lifts give the fraction
// above the lower value in 256ths, rounded; a whole value is never lifted.
struct DitherLevels {
    Rgb32 lower;
    quint32 lifts; // 0..255 per channel, laid out like an Rgb32: red << 16 | green << 8 | blue
};

DitherLevels DitherLevelsOf(const ExactColor &color);

// Dithers row y: pixel x, which holds its lower colour, gains 1 in each channel
// whose lifts in lifts[x] are more than the threshold of (x, y).
void DitherRow(Rgb32 *row, const quint32 *lifts, int width, int y);
