#pragma once

#include <QDBusConnection>
#include <QString>

// Makes `file` xfdesktop's background on every monitor and workspace it
// keeps one for (xfconf's channel xfce4-desktop, the last-image under
// /backdrop, found with GetAllProperties), zoomed to fill each monitor.
// Fails with EWallpaperError when xfconf answers with an error or lists no
// background.
void SetXfceBackground(const QDBusConnection &bus, const QString &file);
