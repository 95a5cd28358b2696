#pragma once

#include "painter/Picture.h"
#include "store/WallpaperFile.h"

#include <QSize>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

// A background's file begun before the desktop says which pictures it
// wants, at the size it most likely wants one: the user's size, else the
// size of the store's newest picture, the latest set's. It is written on a
// thread of its own while the desktop's code loads and the desktop is
// asked. A desktop that wants a picture of that size takes the file; when
// none does, it is cancelled and goes. Nothing is begun when the store's
// folder does not exist yet: a set that then fails leaves no folder behind.
class WallpaperHeadStart {
public:
    // The file of ScreenPicture(picture, size) at the guessed size; returns
    // once its writing is under way.
    WallpaperHeadStart(const PictureDescription &picture, bool sizeChosen);
    // Cancels the file unless it was taken, and waits for its thread.
    ~WallpaperHeadStart();
    WallpaperHeadStart(const WallpaperHeadStart &) = delete;
    WallpaperHeadStart &operator=(const WallpaperHeadStart &) = delete;

    // The size it was begun at; nothing when it was not begun.
    std::optional<QSize> size() const { return m_size; }

    // The file once written; null when it was not begun, was cancelled or
    // failed. The caller then writes the file itself, and meets any failure
    // of the disk or the store itself.
    std::unique_ptr<WallpaperFile> take();

    // Stops painting the file: no desktop wants it.
    void cancel() { m_cancelled = true; }

private:
    void markBegun();

    std::optional<QSize> m_size;
    std::atomic<bool> m_cancelled = false;
    std::atomic<bool> m_begun = false;
    std::future<std::unique_ptr<WallpaperFile>> m_file;
};
