/*
 * Converts rows of 32-bit RGB pixels into the byte layout of an X image. The packing relies on
 * what isSupported checks, gapless masks and whole-byte pixels, so a format has to pass it before
 * packRow is used. packRow copies a row whole when the layouts agree; otherwise it splits each
 * mask into shift and width and builds every pixel byte by byte.
 */
#include "wallpaper/XPixelFormat.h"

#include <bit>
#include <cstring>

namespace {

// Where one channel's bits lie in a pixel value.
struct ChannelBits {
    int shift;
    int width;
};

ChannelBits bitsOf(quint32 mask)
{
    return ChannelBits{std::countr_zero(mask), std::popcount(mask)};
}

bool isOneRun(quint32 mask)
{
    // Moved down to bit 0, a gapless run plus 1 is a single bit: 0x7E0 gives 0x3F, then 0x40. A
    // gap shows as extra bits: 0x5 gives 6. Zero is ruled out first because its shift of 32 would
    // be undefined.
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

// An 8-bit channel value scaled to `bits` bits (its highest bits when fewer,
// repeated when more) at its place in the pixel.
quint32 placed(quint32 value, ChannelBits bits)
{
    quint32 scaled = bits.width <= 8 ? value >> (8 - bits.width) : 0;
    // For 10 bits, 0xFF gives 0x3FC and then its top two bits, 0x3, so full intensity stays full
    // at 0x3FF.
    for (int have = 0; bits.width > 8 && have < bits.width; have += 8)
        scaled |= bits.width - have >= 8 ? value << (bits.width - have - 8) : value >> (8 - (bits.width - have));
    return scaled << bits.shift;
}

} // namespace

bool XPixelFormat::isSupported() const
{
    const bool knownSize = BitsPerPixel == 8 || BitsPerPixel == 16 || BitsPerPixel == 24 || BitsPerPixel == 32;
    // Computed in 64 bits, since shifting a 32-bit one by 32 is undefined.
    const quint64 pixelMask = (quint64(1) << BitsPerPixel) - 1;
    const auto fits = [pixelMask](quint32 mask) { return isOneRun(mask) && (mask & ~pixelMask) == 0; };
    return knownSize && fits(RedMask) && fits(GreenMask) && fits(BlueMask) && ScanlinePad > 0
           && ScanlinePad % 8 == 0;
}

qsizetype XPixelFormat::stride(int width) const
{
    const qsizetype bits = qsizetype(width) * BitsPerPixel;
    // Rounds up to whole padding units: 3 pixels of 24 bits are 72 bits, so 3 units of 32, or 12
    // bytes.
    return (bits + ScanlinePad - 1) / ScanlinePad * (ScanlinePad / 8);
}

void XPixelFormat::packRow(const Rgb32 *pixels, int width, char *out) const
{
    // The usual format is the layout of our rows in memory.
    if (BitsPerPixel == 32 && RedMask == 0xFF0000 && GreenMask == 0x00FF00 && BlueMask == 0x0000FF
        && MostSignificantFirst == (std::endian::native == std::endian::big)) {
        std::memcpy(out, pixels, std::size_t(width) * sizeof(Rgb32));
        return;
    }
    const ChannelBits red = bitsOf(RedMask);
    const ChannelBits green = bitsOf(GreenMask);
    const ChannelBits blue = bitsOf(BlueMask);
    const int bytes = BitsPerPixel / 8;
    unsigned char *to = reinterpret_cast<unsigned char *>(out);
    for (int x = 0; x < width; ++x, to += bytes) {
        const Rgb32 rgb = pixels[x];
        const quint32 value =
            placed((rgb >> 16) & 0xFF, red) | placed((rgb >> 8) & 0xFF, green) | placed(rgb & 0xFF, blue);
        for (int i = 0; i < bytes; ++i) {
            // For a 16-bit value 0xF800, most significant first writes F8 00, the other order 00
            // F8.
            const int shift = MostSignificantFirst ? 8 * (bytes - 1 - i) : 8 * i;
            to[i] = static_cast<unsigned char>(value >> shift);
        }
    }
    const qsizetype used = qsizetype(width) * bytes;
    std::memset(out + used, 0, std::size_t(stride(width) - used));
}
