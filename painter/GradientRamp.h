#pragma once

#include "painter/FillSettings.h"

// The colours of the steps 0..E of a fill: each channel is the first colour's
// channel plus the product (difference / E) * i rounded to nearest, ties to
// even, all in extended precision. Only the low three bytes of each colour count.
class GradientRamp {
public:
    // Fails with EZeroDivide when E is 0 and the red difference is not, and
    // with EInvalidOp when both are 0; only red is divided first, so the green
    // and blue differences play no part in which.
    GradientRamp(TColor first, TColor last, qint64 extent);

    TColor colorAt(qint64 step) const;
    Rgb32 rgbAt(qint64 step) const;

private:
    int m_r, m_g, m_b;
    long double m_kr, m_kg, m_kb;
};
