/*
 * Cuts the rows into at most four contiguous bands, runs the first on the calling thread and the
 * rest on a TaskThreads pool, and holds back exceptions until all have ended.
 */
#include "platform/RowBands.h"

#include "platform/TaskThreads.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr int MaxBands = 4;
// Fewer rows than this a thread are not worth its start.
constexpr int MinRowsPerBand = 128;

} // namespace

void RunOnRowBands(int rows, const std::function<void(int first, int count)> &work)
{
    // The outer clamp gives one band for fewer than 256 rows; 513 rows on eight cores give four
    // bands of 129, 129, 129 and 126 rows.
    const int bands = std::clamp(std::min(QThread::idealThreadCount(), rows / MinRowsPerBand), 1, MaxBands);
    if (bands == 1) {
        work(0, rows);
        return;
    }
    const int rowsPerBand = (rows + bands - 1) / bands;
    // Each band writes only its own slot, so no lock is needed, and the slots are read after the
    // threads have been joined.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
    const auto runBand = [&](int band) {
        const int first = band * rowsPerBand;
        try {
            work(first, std::min(rowsPerBand, rows - first));
        } catch (...) {
            errors[size_t(band)] = std::current_exception();
        }
    };
    {
        // The threads end, their bands done, with this block.
        TaskThreads threads(bands - 1);
        for (int band = 1; band < bands; ++band)
            threads.run([&runBand, band] { runBand(band); });
        runBand(0);
    }
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}
