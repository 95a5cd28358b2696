#pragma once

#include <QString>

// Where a desktop built on GSettings keeps its background.
struct BackgroundKeys {
    const char *Schema;
    // The picture, as a file:// URI or as a plain path.
    const char *PictureKey;
    bool PictureAsUri;
    // The picture under a dark style, or nullptr.
    const char *DarkPictureKey;
    // How the picture is fitted: set to "zoom", which covers the screen.
    const char *OptionsKey;
};

// GNOME, and the desktops built on its settings (Budgie, Unity).
inline constexpr BackgroundKeys GnomeBackgroundKeys{"org.gnome.desktop.background", "picture-uri", true,
                                                    "picture-uri-dark", "picture-options"};
inline constexpr BackgroundKeys CinnamonBackgroundKeys{"org.cinnamon.desktop.background", "picture-uri", true,
                                                       nullptr, "picture-options"};
inline constexpr BackgroundKeys MateBackgroundKeys{"org.mate.background", "picture-filename", false, nullptr,
                                                   "picture-options"};

// Sets the keys through GIO's GSettings to show `file`, waits until they are
// stored and reads them back. Fails with EWallpaperError when the schema is
// not installed, when nothing stores settings here, or when the stored value
// is not the new one.
void SetGSettingsBackground(const BackgroundKeys &keys, const QString &file);
