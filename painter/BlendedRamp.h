#pragma once

#include "painter/FillSettings.h"
#include "painter/Smoothing.h"

// A colour with unrounded sRGB channels on the 0..255 scale.
struct ExactColor {
    double r, g, b;
};

// sRGB in linear light, each channel 0..1.
struct LinearRgb {
    double r, g, b;
};

struct OkLabColor {
    double L, a, b;
};

// The sRGB transfer function and its inverse, on 0..1.
double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);

// Between linear-light sRGB and OKLab, through Ottosson's published matrices.
OkLabColor LinearToOkLab(const LinearRgb &rgb);
LinearRgb OkLabToLinear(const OkLabColor &lab);

// The colours of the steps 0..E of a fill mixed in a blend space, before they
// are brought to 8 bits: step i is the mix of the first and last colours (their
// low three bytes) at t = i / E, converted back to sRGB and kept within 0..255.
// In the sRGB space a channel is first + (last - first) * i / E, the value
// GradientRamp rounds; there it is exact wherever that is a whole number.
class BlendedRamp {
public:
    // exactAt means nothing when extent is 0; GradientRamp refuses that extent.
    BlendedRamp(TColor first, TColor last, qint64 extent, BlendSpace space);

    ExactColor exactAt(qint64 step) const;
    // exactAt rounded to nearest, ties to even.
    Rgb32 roundedAt(qint64 step) const;

private:
    BlendSpace m_space;
    double m_extent;
    ExactColor m_first, m_last;
    LinearRgb m_firstLinear, m_lastLinear;
    OkLabColor m_firstLab, m_lastLab;
};
