/*
 * Chooses a picture's format from its output's name and streams the picture's rows in that format,
 * to the given device for "-" and to a file of that name otherwise.
 */
#include "render/PictureOutput.h"

#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/PngFile.h"

#include <QFileInfo>

#include <cerrno>

std::optional<PictureFormat> PictureFormatOf(const QString &output)
{
    if (output == QLatin1String("-") || output.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return PictureFormat::Bmp;
    if (output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return PictureFormat::Png;
    return std::nullopt;
}

void WritePicture(const TRenderJob &job, QIODevice &standardOutput)
{
    const RowSource rows = PictureRowSource(job.Picture);
    const int width = job.Picture.Size.width();
    const int height = job.Picture.Size.height();
    if (job.Output == QLatin1String("-")) {
        WriteBmp(standardOutput, width, height, rows);
        return;
    }
    // A folder would only be found out when the finished file cannot replace it.
    if (QFileInfo(job.Output).isDir())
        throw EFCreateError(job.Output, EISDIR);
    // A name that gives no format ends up as BMP too, since nullopt never equals Png; a command
    // line with such a name is refused before it gets here.
    if (PictureFormatOf(job.Output) == PictureFormat::Png)
        SavePngFile(job.Output, width, height, rows);
    else
        SaveBmpFile(job.Output, width, height, rows);
}
