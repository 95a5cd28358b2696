#pragma once

#include <QList>
#include <QRect>
#include <QString>

// One desktop of Plasma's shell as its scripts see it: there is one for
// each screen and activity.
struct PlasmaDesktopImage {
    int Id = 0;
    // Its wallpaper plugin ("org.kde.image" shows a picture).
    QString Plugin;
    // The image plugin's Image setting, a URL; empty when it has none.
    QString Image;

    bool operator==(const PlasmaDesktopImage &) const = default;
};

// The scripts for Plasma's shell (org.kde.PlasmaShell.evaluateScript).
// Each ends by printing every desktop as the shell then keeps it, as one
// JSON array: the shell's print() adds no line break, so that one print is
// all that is answered.

// Prints every desktop and changes nothing.
QString PlasmaDesktopsScript();
// Makes `file` the image of every desktop (the org.kde.image plugin's
// Image), then prints every desktop.
QString PlasmaWallpaperScript(const QString &file);
// A screen's picture: the screen by its area, in the shell's units.
struct PlasmaScreenImage {
    QRect Area;
    QString File;
};
// Makes each desktop's image the file of its screen's area, the first
// screen's file where no area is its screen's, then prints every desktop.
QString PlasmaScreensWallpaperScript(const QList<PlasmaScreenImage> &screens);
// Gives each desktop of `desktops` its plugin and image back, then prints
// every desktop.
QString PlasmaRestoreScript(const QList<PlasmaDesktopImage> &desktops);

// The Image setting that names `file`.
QString PlasmaImageUrl(const QString &file);

// What one of those scripts printed. Fails with EWallpaperError when it is
// not one JSON array of desktops, or is larger than any real shell prints.
QList<PlasmaDesktopImage> ParsePlasmaDesktops(const QString &printed);
// The desktops as those scripts print them.
QString PlasmaDesktopsJson(const QList<PlasmaDesktopImage> &desktops);
