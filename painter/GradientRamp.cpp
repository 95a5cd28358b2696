#include "painter/GradientRamp.h"

#include "platform/Exceptions.h"

#include <cmath>

namespace {

// Rounds to nearest with ties to even (the default rounding mode), straight
// to an integer: nearbyintl would save and restore the whole floating-point
// environment on every call.
int roundedProduct(long double increment, qint64 step)
{
    return int(std::lrintl(increment * static_cast<long double>(step)));
}

} // namespace

GradientRamp::GradientRamp(TColor first, TColor last, qint64 extent)
    : m_r(GetRValue(first)), m_g(GetGValue(first)), m_b(GetBValue(first))
{
    const long double dr = GetRValue(last) - m_r;
    const long double dg = GetGValue(last) - m_g;
    const long double db = GetBValue(last) - m_b;
    if (extent == 0) {
        if (dr != 0)
            throw EZeroDivide();
        throw EInvalidOp();
    }
    const long double e = static_cast<long double>(extent);
    m_kr = dr / e;
    m_kg = dg / e;
    m_kb = db / e;
}

TColor GradientRamp::colorAt(qint64 step) const
{
    const int r = (m_r + roundedProduct(m_kr, step)) & 0xFF;
    const int g = (m_g + roundedProduct(m_kg, step)) & 0xFF;
    const int b = (m_b + roundedProduct(m_kb, step)) & 0xFF;
    return RGBColor(r, g, b);
}

Rgb32 GradientRamp::rgbAt(qint64 step) const
{
    return ColorToRgb(colorAt(step));
}
