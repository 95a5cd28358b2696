#include "render/PictureOutput.h"

#include "painter/FillPainter.h"
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/PngFile.h"
#include "render/FillRows.h"

#include <QFileInfo>


namespace {

// The rows of a job's picture: a white row, the fill (FillRows, built once for
// all rows) and the row's part of the bevel frame; in the sRGB space, undithered, exactly what the main window
// paints. Rows can be asked for in any order.
class PictureRows {
public:
    // Fails as the painter does when the kind's extent is 0.
    explicit PictureRows(const TRenderJob &job)
        : m_fill(job.Fill, job.Size.width(), job.Size.height(), job.Outer.width(), job.Outer.height(),
                 job.Size.width(), job.Blend, job.Dither),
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
        StartPictureRow(row, m_width);
        m_fill.paintRow(y, row);
        FinishPictureRow(row, y, m_width, m_height, m_frame);
    }

private:
    FillRows m_fill;
    int m_width;
    int m_height;
    bool m_frame;
};

RowSource rowsOf(const PictureRows &rows)
{
    return [&rows](int y, Rgb32 *row) { rows.paintRow(y, row); };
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
        SavePngFile(job.Output, rows.width(), rows.height(), rowsOf(rows));
    else
        SaveBmpFile(job.Output, rows.width(), rows.height(), rowsOf(rows));
}
