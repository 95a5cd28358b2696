#include "render/PictureOutput.h"

#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/PngFile.h"
#include "render/PictureRows.h"

#include <QFileInfo>

namespace {

RowSource rowsOf(const PictureRows &rows)
{
    return [&rows](int y, QRgb *row) { rows.paintRow(y, row); };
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
        SavePngFile(job.Output, rows.width(), rows.height(), rowsOf(rows));
    else
        SaveBmpFile(job.Output, rows.width(), rows.height(), rowsOf(rows));
}
