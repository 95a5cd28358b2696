/*
 * Computes the colour of a step on a two-colour ramp, mixed in plain sRGB, linear light or OKLab.
 * The constructor converts both end colours once into all three forms; exactAt picks the pair for
 * the blend space, mixes it at step / extent and, outside plain sRGB, converts the result back.
 * roundedAt brings that result to 8-bit channels, while dithering starts from the unrounded one.
 */
#include "painter/BlendedRamp.h"

#include <algorithm>
#include <cmath>

namespace {

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

ExactColor channelsOf(TColor color)
{
    return {double(GetRValue(color)), double(GetGValue(color)), double(GetBValue(color))};
}

LinearRgb linearOf(const ExactColor &color)
{
    return {SrgbToLinear(color.r / 255), SrgbToLinear(color.g / 255), SrgbToLinear(color.b / 255)};
}

// Back to sRGB on the 0..255 scale; light outside the gamut is cut to it.
ExactColor encoded(const LinearRgb &rgb)
{
    const auto channel = [](double linear) { return 255 * LinearToSrgb(std::clamp(linear, 0.0, 1.0)); };
    return {channel(rgb.r), channel(rgb.g), channel(rgb.b)};
}

int rounded(double channel)
{
    // Ties to even, the default rounding mode.
    return int(std::lrint(std::clamp(channel, 0.0, 255.0)));
}

} // namespace

double SrgbToLinear(double encoded)
{
    // The straight piece near black ends at 0.04045, which is about 0.0031308 in linear light, the
    // limit LinearToSrgb tests; the two limits must change together.
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

OkLabColor LinearToOkLab(const LinearRgb &c)
{
    // For white the weights of each row add up to 1, so l, m and s are 1, giving L = 1 with a and
    // b almost 0.
    const double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
    const double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
    const double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

LinearRgb OkLabToLinear(const OkLabColor &c)
{
    const auto cube = [](double v) { return v * v * v; };
    const double l = cube(c.L + 0.3963377774 * c.a + 0.2158037573 * c.b);
    const double m = cube(c.L - 0.1055613458 * c.a - 0.0638541728 * c.b);
    const double s = cube(c.L - 0.0894841775 * c.a - 1.2914855480 * c.b);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

// Each converted form is built from the one before it, and members are initialised in the order
// the class declares them, so that order must stay.
BlendedRamp::BlendedRamp(TColor first, TColor last, qint64 extent, BlendSpace space)
    : m_space(space),
      m_extent(double(extent)),
      m_first(channelsOf(first)),
      m_last(channelsOf(last)),
      m_firstLinear(linearOf(m_first)),
      m_lastLinear(linearOf(m_last)),
      m_firstLab(LinearToOkLab(m_firstLinear)),
      m_lastLab(LinearToOkLab(m_lastLinear))
{
}

ExactColor BlendedRamp::exactAt(qint64 step) const
{
    const double i = double(step);
    if (m_space == BlendSpace::Srgb) {
        // (last - first) * i is a whole number, so the one rounding is the division's.
        const auto channel = [&](double from, double to) { return from + (to - from) * i / m_extent; };
        return {channel(m_first.r, m_last.r), channel(m_first.g, m_last.g), channel(m_first.b, m_last.b)};
    }
    const double t = i / m_extent;
    if (m_space == BlendSpace::Linear)
        return encoded({mix(m_firstLinear.r, m_lastLinear.r, t), mix(m_firstLinear.g, m_lastLinear.g, t),
                        mix(m_firstLinear.b, m_lastLinear.b, t)});
    // Halfway from black to white gives 127.5 in sRGB, about 187.5 in linear light and about 99
    // here, as L = 0.5 cubes to 0.125. A mix of two displayable colours can leave the gamut in
    // OKLab; encoded then cuts it.
    return encoded(OkLabToLinear(
        {mix(m_firstLab.L, m_lastLab.L, t), mix(m_firstLab.a, m_lastLab.a, t), mix(m_firstLab.b, m_lastLab.b, t)}));
}

Rgb32 BlendedRamp::roundedAt(qint64 step) const
{
    const ExactColor exact = exactAt(step);
    return MakeRgb32(rounded(exact.r), rounded(exact.g), rounded(exact.b));
}
