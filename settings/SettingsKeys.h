/*
 * Keeps the settings file's name, section and keys in one place, so that loads and saves agree on
 * them.
 */
#pragma once

#include <QString>

// Every name that appears in the settings file.
namespace SettingsKeys {
inline const QString FileName = QStringLiteral("Corvel.ini");
inline const QString Section = QStringLiteral("WALL");
inline const QString TopColor = QStringLiteral("TopColor");
inline const QString BottomColor = QStringLiteral("BottomColor");
inline const QString Orientation = QStringLiteral("Orientation");
inline const QString Blend = QStringLiteral("Blend");
inline const QString Dither = QStringLiteral("Dither");
// This text is what files already hold; changing it would orphan their entry.
inline const QString LastPicture = QStringLiteral("NameFBMP_WALL");
} // namespace SettingsKeys
