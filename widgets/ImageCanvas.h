#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QString>

// A canvas on the pixels of a 32-bit image (Format_RGB32 or Format_ARGB32)
// that it does not own; the image may hold a band of the picture whose row 0
// is picture row firstRow. freshMemory: the image was just made and nothing
// has written its pixels yet (PixelBand::fresh).
class TImageCanvas : public TCanvas {
public:
    explicit TImageCanvas(QImage &image, int firstRow = 0, bool freshMemory = false);

    // Copies of the image share its pixels until one of them changes; this
    // gives the image pixels of its own again, so that drawing from now on
    // leaves the copies taken since as they are.
    void Detach();

private:
    QImage &m_image;
};

// Writes image as a 24-bit BMP file, atomically, as SaveBmpFile does.
void SaveBitmapToFile(const QImage &image, const QString &fileName);
