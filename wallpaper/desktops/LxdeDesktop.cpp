// GLib before Qt: its headers use names that Qt defines as keywords.
#include <glib.h>

#include "wallpaper/desktops/LxdeDesktop.h"

#include "wallpaper/PeerCommand.h"

#include <memory>

namespace {

// The first monitor's settings: pcmanfm has a desktop window and settings
// for each monitor, and its command reaches the first monitor's alone (its
// mode `screen`, which would span one picture, spans nothing on the others).
const FileManagerTraits LxdeTraits{QT_TRANSLATE_NOOP("WallpaperTexts", "LXDE's pcmanfm"),
                                   {QStringLiteral("LXDE")},
                                   QStringLiteral("pcmanfm"),
                                   QStringLiteral("pcmanfm"),
                                   QStringLiteral("pcmanfm/%1/desktop-items-0.conf"),
                                   QStringLiteral("stretch"),
                                   true};

class LxdeDesktop : public FileManagerDesktop {
public:
    explicit LxdeDesktop(DesktopSession &session) : FileManagerDesktop(session, LxdeTraits) {}

protected:
    FileManagerWallpaper parse(const QByteArray &settings) const override { return ParseLxdeSettings(settings); }

    // The command hands the picture to the running pcmanfm, which shows it
    // at once and writes its settings a moment later.
    void show(const FileManagerWallpaper &wallpaper) override
    {
        // Without either, the command would open a file manager's window.
        if (wallpaper.File.isEmpty() && wallpaper.Mode.isEmpty())
            return;
        QStringList arguments{QStringLiteral("--profile"), profile()};
        if (!wallpaper.File.isEmpty())
            arguments << QStringLiteral("--set-wallpaper") << wallpaper.File;
        if (!wallpaper.Mode.isEmpty())
            arguments << QStringLiteral("--wallpaper-mode") << wallpaper.Mode;
        RunPeerCommand(QStringLiteral("pcmanfm"), arguments);
    }
};

struct KeyFileFree {
    void operator()(GKeyFile *keys) const { g_key_file_free(keys); }
};

QString stringOf(GKeyFile *keys, const char *key)
{
    gchar *value = g_key_file_get_string(keys, "*", key, nullptr);
    const QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

} // namespace

std::unique_ptr<DesktopBackend> MakeLxdeDesktop(DesktopSession &session)
{
    return std::make_unique<LxdeDesktop>(session);
}

FileManagerWallpaper ParseLxdeSettings(const QByteArray &contents)
{
    const std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    if (!g_key_file_load_from_data(keys.get(), contents.constData(), gsize(contents.size()), G_KEY_FILE_NONE, nullptr))
        return {};
    return FileManagerWallpaper{stringOf(keys.get(), "wallpaper"), stringOf(keys.get(), "wallpaper_mode")};
}
