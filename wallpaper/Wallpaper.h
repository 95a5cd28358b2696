#pragma once

#include "painter/FillSettings.h"
#include "painter/Smoothing.h"

#include <QSize>
#include <QString>

#include <optional>

// A fill to make the desktop background.
struct TWallpaperJob {
    TFillSettings Fill;
    bool Frame = true;
    TSmoothing Smoothing;
    // The picture's size when the user chose one; otherwise each screen's own.
    std::optional<QSize> Size;
    // The primary screen's size in device pixels, from a caller that knows it
    // where the screens are not those of an X display (a window on Wayland).
    std::optional<QSize> PrimaryScreen;
    // The window that a dialog of the desktop portal belongs to: "x11:<hex
    // id>", or empty for none.
    QString ParentWindow;
};

enum class TWallpaperResult { Set, Cancelled };

// Makes the job's fill the desktop background. The picture is painted as the
// main window shows it full-screen with its title bar hidden (the corner
// kinds spread over the screen's size), saved atomically as a PNG file in
// DataDir() and handed to the desktop:
// - through the desktop portal when one on the session bus offers its
//   wallpaper interface: the primary screen's picture, waiting for the
//   portal's answer (the user may cancel);
// - else on X11, as the root window's background over the whole virtual
//   screen, each monitor's area painted at that monitor's size.
// The new file replaces the previous background's file once the desktop has
// taken it; when it is not taken, the previous one stays and the new one is
// removed. Fails with EWallpaperError "Cannot set the desktop background:
// <which step failed and why>", with nothing written when nothing can take
// the picture.
TWallpaperResult SetWallpaper(const TWallpaperJob &job);

// The primary screen's size on the X display, for a picture at the screen's
// size. Fails with EWallpaperError when there is no X display.
QSize PrimaryScreenSize();
