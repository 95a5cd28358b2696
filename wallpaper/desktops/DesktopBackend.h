#pragma once

#include "platform/BmpFile.h"
#include "screens/ScreenLayout.h"
#include "wallpaper/Wallpaper.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class DesktopSession;

// Whether a desktop runs in this session, by what is live there now (its
// bus name, its socket, its window), never by what is installed.
struct Presence {
    enum class State { Absent, NotRunning, Running };
    State Is = State::Absent;
    // Why it does not run, for the list of what was tried: asked only once
    // none runs, so it may wait for what the others did not need (the bus).
    std::function<QString()> Reason;

    static Presence running() { return {State::Running, {}}; }
    // Nothing in the session names or shows it: it is not tried.
    static Presence absent() { return {State::Absent, {}}; }
    static Presence notRunning(const QString &why) { return {State::NotRunning, [why] { return why; }}; }
    static Presence notRunning(std::function<QString()> why) { return {State::NotRunning, std::move(why)}; }
};

// A picture that a desktop wants: its size in device pixels and what it is
// for.
struct PictureRequest {
    QSize Size;
    // The output it is for, by the desktop's name for it; empty for every
    // output.
    QString Output;
    // Set for one picture over several monitors: each monitor's area on it
    // painted at that monitor's own size.
    std::optional<ScreenLayout> Span;
};

// A picture saved for a request, as handed to the desktop.
struct HandedPicture {
    PictureRequest Request;
    // Empty while it is written (readyPixels).
    QString File;
    // The picture's rows afresh: for its file, and for a desktop that takes
    // pixels rather than a file.
    std::function<RowSource()> Rows;
};

// What a desktop shows, from its own state, so that a failed set can put it
// back.
struct ShownBackground {
    // Whether the desktop's state could be read at all. When it cannot, any
    // file handed to it may be the one it shows.
    bool Known = true;
    // The local files its settings name.
    QStringList Files;
    // The setting itself, as the backend restores it.
    QVariant Setting;
};

// One desktop's way of taking a background. Each answers the same questions
// in the order SetWallpaper asks them; every failure is an EWallpaperError.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // How the list of what was tried names it ("sway's IPC").
    virtual QString name() const = 0;
    virtual Presence presence() = 0;
    // The pictures it shows the job's fill with.
    virtual QList<PictureRequest> picturesWanted(const TWallpaperJob &job) = 0;
    // Whether it takes the pictures' pixels (HandedPicture::Rows) rather
    // than their files: it readies them (readyPixels) while the files are
    // written, so that the screen waits for the disk no longer than it must,
    // and shows them (handOver) only once the files are kept.
    virtual bool takesPixels() const { return false; }
    // Readies the pictures' pixels to be shown, showing nothing yet; what
    // is readied and not shown goes with the backend.
    virtual void readyPixels(const QList<HandedPicture> &) {}
    virtual ShownBackground shown() = 0;
    // Hands the saved pictures over; false when the user cancelled in the
    // desktop's own dialog, which leaves the background as it was.
    virtual bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &job) = 0;
    // Reads back from the desktop's own state that it shows the pictures.
    virtual void confirm(const QList<HandedPicture> &pictures) = 0;
    // Puts back what shown() read.
    virtual void restore(const ShownBackground &before) = 0;
    // The files that its settings name while it does not run, where they
    // can be read without it; they are never removed.
    virtual QStringList namedWhileAway() { return {}; }
};

// The one picture that a desktop fits to every screen itself: at the user's
// size, else at the primary screen's as the caller measured it, else as
// `measure` does.
QList<PictureRequest> OnePicture(const TWallpaperJob &job, const std::function<QSize()> &measure);

// One picture for every monitor as OnePicture gives it when the user chose
// the size, or `measure` finds one monitor or one without a name; otherwise
// each monitor its own at its size, for the desktop's name of it, the
// primary one's first.
QList<PictureRequest> PicturePerMonitor(const TWallpaperJob &job, const std::function<ScreenLayout()> &measure);

// One picture over the monitors' bounding box, as a desktop that spans one
// picture spans it, each monitor's area painted at that monitor's own size,
// when `measure` finds several monitors and the user did not choose the
// size; otherwise the one picture OnePicture gives, at the primary monitor's
// size that `measure` found, else as `measurePrimary` does.
QList<PictureRequest> SpannedPicture(const TWallpaperJob &job,
                                     const std::function<std::optional<ScreenLayout>()> &measure,
                                     const std::function<QSize()> &measurePrimary);
