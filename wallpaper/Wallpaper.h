#pragma once

#include "painter/Picture.h"

#include <QSize>
#include <QString>

#include <optional>

class WallpaperHeadStart;

// A picture to make the desktop background.
struct TWallpaperJob {
    // Its fill, frame and smoothing; its size only when the user chose one,
    // otherwise each screen's own. Its outer size is always its size.
    PictureDescription Picture;
    bool SizeChosen = false;
    // The primary screen's size in device pixels, from a caller that knows it
    // where the screens are not those of an X display (a window on Wayland).
    std::optional<QSize> PrimaryScreen;
    // The window that a dialog of the desktop portal belongs to: "x11:<hex
    // id>", or empty for none.
    QString ParentWindow;
    // A file of the picture begun before the desktop was asked, which a
    // picture of its size takes; null for none. The caller keeps it.
    WallpaperHeadStart *HeadStart = nullptr;
};

enum class TWallpaperResult { Set, Cancelled };

// Makes the job's fill the desktop background. The picture is painted as the
// main window shows it full-screen with its title bar hidden (the corner
// kinds spread over the screen's size), saved atomically as a PNG file in
// DataDir() and handed to the first desktop of DesktopBackends() that runs
// here, by what that desktop itself reads:
// - its own desktop portal, when a backend made for it offers the wallpaper
//   interface: the primary screen's picture, waiting at most 30 seconds for
//   the portal's answer (the user may cancel);
// - else Xfce's xfconf: each monitor its own picture at its size;
// - else GNOME's, Cinnamon's or MATE's settings keys: one picture, spanned
//   over several monitors with each monitor's area at its own size;
// - else Plasma's shell or sway's IPC: each screen its own picture at its
//   size;
// - else on X11, as the root window's background over the whole virtual
//   screen, each monitor's area painted at that monitor's size, unless a
//   desktop window covers it.
// The set counts once the desktop's own state shows the picture. The new
// file replaces the previous background's file then; a file that any
// desktop's settings still name is never removed. When the set fails after
// the desktop may have taken the file, what it showed before is put back,
// and the new file stays wherever it is still named. Fails with
// EWallpaperError "Cannot set the desktop background: <which step failed
// and why>", its Problem telling refusals, unanswered requests, unknown
// desktops (with what was tried: only the ways the session gives a sign
// of) and covered screens apart, with nothing written when nothing can take
// the picture.
TWallpaperResult SetWallpaper(const TWallpaperJob &job);

// The primary screen's size, for a picture at the screen's size: the X
// display's, else sway's focused output's, else the Wayland compositor's
// first output's. Fails with EWallpaperError when none of them answers.
QSize PrimaryScreenSize();
