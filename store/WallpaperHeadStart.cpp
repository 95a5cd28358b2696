#include "store/WallpaperHeadStart.h"

#include "settings/ProgramDir.h"

#include <QFileInfo>

namespace {

// Thrown from the rows of a cancelled file, which ends its writing.
struct HeadStartCancelled {};

} // namespace

WallpaperHeadStart::WallpaperHeadStart(const PictureDescription &picture, bool sizeChosen)
{
    if (!QFileInfo(DataDir()).isDir())
        return;
    m_size = sizeChosen ? std::optional(picture.Size) : NewestWallpaperSize();
    if (!m_size)
        return;
    const RowSource rows = PictureRowSource(ScreenPicture(picture, *m_size));
    m_file = std::async(std::launch::async, [this, rows, size = *m_size] {
        try {
            return std::make_unique<WallpaperFile>(size, [this, &rows](int y, Rgb32 *row) {
                markBegun();
                if (m_cancelled.load(std::memory_order_relaxed))
                    throw HeadStartCancelled();
                rows(y, row);
            });
        } catch (...) {
            markBegun();
            throw;
        }
    });
    // The encoder's threads are started once it asks for the first row. No
    // thread can start while a library loads (the loader holds its lock of
    // thread-local storage throughout), so the caller loads none before.
    m_begun.wait(false);
}

void WallpaperHeadStart::markBegun()
{
    if (!m_begun.exchange(true))
        m_begun.notify_all();
}

WallpaperHeadStart::~WallpaperHeadStart()
{
    cancel();
    take();
}

std::unique_ptr<WallpaperFile> WallpaperHeadStart::take()
{
    if (!m_file.valid())
        return nullptr;
    try {
        std::unique_ptr<WallpaperFile> file = m_file.get();
        return m_cancelled ? nullptr : std::move(file);
    } catch (...) {
        // Cancelled, or failed as the caller's own file will fail and say.
        return nullptr;
    }
}
