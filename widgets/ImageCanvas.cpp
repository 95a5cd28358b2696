/*
 * Lets a canvas draw straight into the pixels of a QImage, and saves an image as a BMP row by row.
 */
#include "widgets/ImageCanvas.h"

#include "platform/BmpFile.h"

#include <algorithm>

namespace {

PixelBand bandOf(QImage &image, int firstRow, bool freshMemory = false)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
    // The non-const bits() first gives a shared image its own pixels. The stride is converted from
    // bytes to pixels.
    return PixelBand{reinterpret_cast<Rgb32 *>(image.bits()), image.width(), image.height(),
                     image.bytesPerLine() / qsizetype(sizeof(Rgb32)), firstRow, freshMemory};
}

} // namespace

TImageCanvas::TImageCanvas(QImage &image, int firstRow, bool freshMemory)
    : TCanvas(bandOf(image, firstRow, freshMemory)), m_image(image)
{
}

void TImageCanvas::Detach()
{
    // Calls bits() again through bandOf, which copies the pixels if they are shared, and keeps the
    // current first row.
    SetBand(bandOf(m_image, Band().firstRow));
}

void SaveBitmapToFile(const QImage &image, const QString &fileName)
{
    // Other formats are converted so that each scan line can be read as Rgb32.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    SaveBmpFile(fileName, rgb.width(), rgb.height(), [&rgb](int y, Rgb32 *row) {
        const auto *line = reinterpret_cast<const Rgb32 *>(rgb.constScanLine(y));
        std::copy(line, line + rgb.width(), row);
    });
}
