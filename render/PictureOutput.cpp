#include "render/PictureOutput.h"

#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "render/OutOfMemory.h"
#include "render/PictureRows.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <memory>
#include <new>

namespace {

RowSource rowsOf(const PictureRows &rows)
{
    return [&rows](int y, QRgb *row) { rows.paintRow(y, row); };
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

} // namespace

bool IsPngName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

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
    if (IsPngName(job.Output))
        savePng(job.Output, pngBytes(rows));
    else
        SaveBmpFile(job.Output, rows.width(), rows.height(), rowsOf(rows));
}
