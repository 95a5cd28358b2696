#pragma once

#include <QString>

#include <optional>

// The space the two colours of a ramp are mixed in.
enum class BlendSpace {
    Srgb,    // the stored sRGB values themselves: the program's own ramp
    Linear,  // linear light: the sRGB transfer function decoded, mixed, encoded again
    OkLab,   // Björn Ottosson's OKLab, a perceptual space
};

// How smooth a picture's ramp is: the space its colours are mixed in, and
// whether each pixel is dithered between the two 8-bit colours around its
// exact colour. The default is the program's own ramp, sRGB and undithered.
struct TSmoothing {
    BlendSpace Blend = BlendSpace::Srgb;
    bool Dither = false;

    friend bool operator==(const TSmoothing &, const TSmoothing &) = default;
};

// "srgb", "linear" or "oklab": how the settings file and corvel-render name a space.
QString BlendSpaceName(BlendSpace space);
// The space a name stands for, in any case; none for any other text.
std::optional<BlendSpace> BlendSpaceNamed(const QString &name);
