/*
 * Sends a picture's rows to standard output or to a file, with the format chosen by the output
 * name. One row source feeds whichever writer is picked.
 */
#include "render/PictureOutput.h"

#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/PngFile.h"

#include <QFileInfo>

namespace {

bool isPngName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

} // namespace

void WritePicture(const TRenderJob &job, QIODevice &standardOutput)
{
    const RowSource rows = PictureRowSource(job.Picture);
    const int width = job.Picture.Size.width();
    const int height = job.Picture.Size.height();
    // Tested before the name is treated as a path, so "-" does not create a file called that.
    if (job.Output == QLatin1String("-")) {
        WriteBmp(standardOutput, width, height, rows);
        return;
    }
    // A folder would only be found out when the finished file cannot replace it.
    if (QFileInfo(job.Output).isDir())
        throw EFCreateError(job.Output);
    if (isPngName(job.Output))
        SavePngFile(job.Output, width, height, rows);
    else
        SaveBmpFile(job.Output, width, height, rows);
}
