#pragma once

#include <QDBusConnection>
#include <QString>

// The script for Plasma's shell that makes `file` the image wallpaper of
// every desktop (the org.kde.image plugin's Image) and prints, a line for
// each desktop, the image the shell then keeps.
QString PlasmaWallpaperScript(const QString &file);

// Sends that script to Plasma's shell (org.kde.plasmashell,
// org.kde.PlasmaShell.evaluateScript). Fails with EWallpaperError when the
// shell answers with an error, has no desktop, or a desktop does not keep
// the file as its image.
void SetPlasmaBackground(const QDBusConnection &bus, const QString &file);
