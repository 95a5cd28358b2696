#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QtGlobal>

// How an X server lays out the pixels of a true-colour image (ZPixmap): the
// bits each pixel takes, where red, green and blue lie in its value, the byte
// order and the padding of each row.
struct XPixelFormat {
    int BitsPerPixel = 32;
    quint32 RedMask = 0xFF0000;
    quint32 GreenMask = 0x00FF00;
    quint32 BlueMask = 0x0000FF;
    bool MostSignificantFirst = false;
    int ScanlinePad = 32; // in bits

    // Whether packRow can write this format: 8, 16, 24 or 32 bits per pixel,
    // each mask one run of at least one bit, inside the pixel.
    bool isSupported() const;
    // The bytes of one row of `width` pixels, padding included.
    qsizetype stride(int width) const;
    // Writes `width` pixels into `out`, which holds stride(width) bytes; the
    // padding is zero. Each channel keeps its highest bits.
    void packRow(const Rgb32 *pixels, int width, char *out) const;
};
