#include "forms/PictureOnThreads.h"

#include "platform/TaskThreads.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr int MaxThreads = 4;
// Fewer rows than this a thread are not worth its start.
constexpr int MinRowsPerThread = 128;

// Paints the rows of band from its row first on, at most count of them;
// what the painter throws is kept in error.
void paintPart(const PixelBand &band, int first, int count, const PictureDescription &picture, std::exception_ptr &error)
{
    PixelBand rows = band;
    rows.pixels = band.row(first);
    rows.height = std::min(count, band.height - first);
    rows.firstRow = band.firstRow + first;
    try {
        TCanvas canvas(rows);
        PaintPicture(canvas, picture);
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace

void PaintPictureOnThreads(TCanvas &canvas, const PictureDescription &picture)
{
    const PixelBand &band = canvas.Band();
    const int parts = std::clamp(std::min(QThread::idealThreadCount(), band.height / MinRowsPerThread), 1, MaxThreads);
    if (parts == 1) {
        PaintPicture(canvas, picture);
        return;
    }
    const int rowsPerPart = (band.height + parts - 1) / parts;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    {
        // The first part is painted here while the threads paint the
        // others; they end, their parts done, with this block.
        TaskThreads threads(parts - 1);
        for (int part = 1; part < parts; ++part)
            threads.run([&, part] { paintPart(band, part * rowsPerPart, rowsPerPart, picture, errors[size_t(part)]); });
        paintPart(band, 0, rowsPerPart, picture, errors[0]);
    }
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}
