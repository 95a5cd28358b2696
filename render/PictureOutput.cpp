#include "render/PictureOutput.h"

#include "painter/FillPainter.h"
#include "painter/FillRaster.h"
#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/Canvas.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The rows of a job's picture, each exactly as the main window paints it:
// a white bitmap, the fill's lines (through the painter's own row renderer,
// built once for all rows) and the bevel frame drawn by DrawFrame on a canvas
// that holds just that row. Rows can be asked for in any order.
class PictureRows {
public:
    // Fails as the painter does when the kind's extent is 0.
    explicit PictureRows(const TRenderJob &job)
        : m_raster(job.Fill, job.Size.width(), job.Size.height(), job.Outer.width(), job.Outer.height(),
                   job.Size.width()),
          m_width(job.Size.width()),
          m_height(job.Size.height()),
          m_frame(job.Frame)
    {
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Paints picture row y into row, which holds width() pixels.
    void paintRow(int y, Rgb32 *row) const
    {
        std::fill(row, row + m_width, MakeRgb32(255, 255, 255));
        m_raster.paintRow(y, row);
        if (!m_frame)
            return;
        TCanvas canvas(PixelBand{row, m_width, 1, m_width, y});
        DrawFrame(canvas, m_width, m_height);
    }

private:
    FillRaster m_raster;
    int m_width;
    int m_height;
    bool m_frame;
};

RowSource rowsOf(const PictureRows &rows)
{
    return [&rows](int y, Rgb32 *row) { rows.paintRow(y, row); };
}

QByteArray pngBytes(const PictureRows &rows)
{
    // Allocated here rather than by QImage, which would also print a warning.
    const qsizetype bytesPerLine = qsizetype(rows.width()) * 4;
    const std::unique_ptr<uchar[]> pixels(new (std::nothrow) uchar[size_t(bytesPerLine) * size_t(rows.height())]);
    if (!pixels)
        throw EOutOfMemory(rows.width(), rows.height());
    QImage image(pixels.get(), rows.width(), rows.height(), bytesPerLine, QImage::Format_RGB32);
    for (int y = 0; y < rows.height(); ++y)
        rows.paintRow(y, reinterpret_cast<QRgb *>(image.scanLine(y)));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw Exception(QStringLiteral("Cannot encode the picture as PNG: %1").arg(writer.errorString()));
    return buffer.data();
}

void savePng(const QString &fileName, const QByteArray &bytes)
{
    AtomicFile file(fileName);
    if (!file.open())
        throw EFCreateError(fileName);
    if (!file.write(bytes.constData(), bytes.size()) || !file.commit())
        throw EWriteError();
}

bool isPngName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

} // namespace

void WritePicture(const TRenderJob &job, QIODevice &standardOutput)
{
    const PictureRows rows(job);
    if (job.Output == QLatin1String("-")) {
        WriteBmp(standardOutput, rows.width(), rows.height(), rowsOf(rows));
        return;
    }
    // A folder would only be found out when the finished file cannot replace it.
    if (QFileInfo(job.Output).isDir())
        throw EFCreateError(job.Output);
    if (isPngName(job.Output))
        savePng(job.Output, pngBytes(rows));
    else
        SaveBmpFile(job.Output, rows.width(), rows.height(), rowsOf(rows));
}
