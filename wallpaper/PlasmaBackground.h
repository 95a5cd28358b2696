#pragma once

#include <QDBusConnection>
#include <QString>

// The script for Plasma's shell that makes `file` the image wallpaper of
// every desktop (the org.kde.image plugin's Image).
QString PlasmaWallpaperScript(const QString &file);

// Sends that script to Plasma's shell (org.kde.plasmashell,
// org.kde.PlasmaShell.evaluateScript). Fails with EWallpaperError when the
// shell answers with an error.
void SetPlasmaBackground(const QDBusConnection &bus, const QString &file);
