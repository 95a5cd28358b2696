// GIO before Qt: its headers use names that Qt defines as keywords.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "wallpaper/desktops/SettingsKeysDesktop.h"

#include "wallpaper/SettingsSync.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDesktopWindows.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <QUrl>

namespace {

// Where a desktop built on GSettings keeps its background, and what
// confirms that it runs: a name in XDG_CURRENT_DESKTOP and one of the bus
// names its shell or session owns while it runs.
struct BackgroundKeys {
    const char *Shown;
    QStringList Names;
    QStringList BusNames;
    const char *Schema;
    // The picture, as a file:// URI or as a plain path.
    const char *PictureKey;
    bool PictureAsUri;
    // The picture under a dark style, or nullptr.
    const char *DarkPictureKey;
    // How the picture is fitted: set to ZoomOption or SpannedOption.
    const char *OptionsKey;
    // The WM_CLASS class of the file manager's desktop window that draws
    // the keys' picture, or nullptr: shown, it confirms the desktop
    // whatever the session is named and whichever session manager runs.
    const char *DesktopWindowClass = nullptr;
};

// The picture covers each monitor, keeping its proportions.
const QString ZoomOption = QStringLiteral("zoom");
// The picture covers all monitors together, as one screen.
const QString SpannedOption = QStringLiteral("spanned");

const BackgroundKeys GnomeKeys{QT_TRANSLATE_NOOP("WallpaperTexts", "GNOME's settings"),
                               {"GNOME", "GNOME-Classic", "GNOME-Flashback", "Budgie", "Unity"},
                               {"org.gnome.Shell", "org.gnome.SessionManager"},
                               "org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark",
                               "picture-options"};
const BackgroundKeys CinnamonKeys{QT_TRANSLATE_NOOP("WallpaperTexts", "Cinnamon's settings"),
                                  {"X-Cinnamon", "Cinnamon"},
                                  {"org.Cinnamon", "org.gnome.SessionManager"},
                                  "org.cinnamon.desktop.background", "picture-uri", true, nullptr,
                                  "picture-options"};
const BackgroundKeys MateKeys{QT_TRANSLATE_NOOP("WallpaperTexts", "MATE's settings"),
                              {"MATE"},
                              {"org.mate.SessionManager", "org.gnome.SessionManager"},
                              "org.mate.background", "picture-filename", false, nullptr, "picture-options", "Caja"};

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};

// The keys of one desktop through GIO's GSettings, stored by dconf.
class BackgroundSettings {
public:
    // Fails with EWallpaperError when the schema is not installed or when
    // nothing stores settings here.
    explicit BackgroundSettings(const BackgroundKeys &keys) : m_keys(keys)
    {
        const QString schemaName = QString::fromLatin1(keys.Schema);
        GSettingsSchemaSource *source = g_settings_schema_source_get_default();
        m_schema.reset(source ? g_settings_schema_source_lookup(source, keys.Schema, TRUE) : nullptr);
        if (!m_schema)
            throw EWallpaperError(WallpaperTexts::tr("the settings schema %1 is not installed").arg(schemaName));
        GSettingsBackend *backend = g_settings_backend_get_default();
        const QString backendType = QString::fromLatin1(G_OBJECT_TYPE_NAME(backend));
        if (backendType == QLatin1String("GMemorySettingsBackend")
            || backendType == QLatin1String("GNullSettingsBackend"))
            throw EWallpaperError(
                WallpaperTexts::tr("nothing stores the desktop's settings here (GSettings has only its %1; "
                                   "dconf is missing)")
                    .arg(backendType));
        // dconf reaches the session bus through GIO's shared connection,
        // which ends the whole program with SIGTERM once that bus goes
        // away, unless told otherwise. It is held as long as these settings
        // are used, so that dconf's worker takes this connection rather than
        // a new one that would end the program.
        m_bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
        if (m_bus)
            g_dbus_connection_set_exit_on_close(m_bus.get(), FALSE);
        m_settings.reset(g_settings_new_full(m_schema.get(), backend, nullptr));
        m_pictureKeys << keys.PictureKey;
        if (keys.DarkPictureKey && g_settings_schema_has_key(m_schema.get(), keys.DarkPictureKey))
            m_pictureKeys << keys.DarkPictureKey;
    }

    QString schemaName() const { return QString::fromLatin1(m_keys.Schema); }

    // The picture keys' value that names `file`.
    QString pictureValue(const QString &file) const
    {
        return m_keys.PictureAsUri ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) : file;
    }

    // The picture keys and the options key with their stored values.
    QVariantMap read() const
    {
        QVariantMap values;
        for (const char *key : allKeys())
            values.insert(QString::fromLatin1(key), stored(key));
        return values;
    }

    // The local files the picture keys name.
    QStringList files() const
    {
        QStringList named;
        for (const char *key : m_pictureKeys) {
            const QString value = stored(key);
            const QString file = value.startsWith(u'/') ? value : QUrl(value).toLocalFile();
            if (!file.isEmpty() && !named.contains(file))
                named << file;
        }
        return named;
    }

    // Sets the keys and waits until dconf has them, by the exchange's
    // deadline. Fails with EWallpaperError when they are locked or dconf
    // does not answer in time.
    void write(const QVariantMap &values) const
    {
        // All keys go to the settings service as one change, so that another
        // program setting them at the same time never leaves them mixed.
        g_settings_delay(m_settings.get());
        bool accepted = true;
        for (const char *key : allKeys()) {
            const QString name = QString::fromLatin1(key);
            if (values.contains(name))
                accepted = g_settings_set_string(m_settings.get(), key, values[name].toString().toUtf8().constData())
                           && accepted;
        }
        if (!accepted) {
            g_settings_revert(m_settings.get());
            throw EWallpaperError(
                WallpaperTexts::tr("the settings of %1 cannot be changed (they are locked)").arg(schemaName()));
        }
        g_settings_apply(m_settings.get());
        if (const PeerWaitEnd end = SyncSettingsWithin(); end != PeerWaitEnd::Done)
            throw EWallpaperError(PeerWaitFailure(end, WallpaperTexts::tr("dconf, the settings service,")));
    }

    // The values that show `file`, fitted as `options` says.
    QVariantMap showing(const QString &file, const QString &options) const
    {
        QVariantMap values{{QString::fromLatin1(m_keys.OptionsKey), options}};
        for (const char *key : m_pictureKeys)
            values.insert(QString::fromLatin1(key), pictureValue(file));
        return values;
    }

    // Fails with EWallpaperError when a picture key does not name `file`.
    void confirm(const QString &file) const
    {
        for (const char *key : m_pictureKeys) {
            if (stored(key) != pictureValue(file))
                throw EWallpaperError(WallpaperTexts::tr("%1 %2 did not keep the new picture (the settings service, "
                                                         "dconf, did not store it)")
                                          .arg(schemaName(), QLatin1String(key)));
        }
    }

private:
    QList<const char *> allKeys() const { return QList<const char *>{m_keys.OptionsKey} + m_pictureKeys; }

    QString stored(const char *key) const
    {
        gchar *value = g_settings_get_string(m_settings.get(), key);
        const QString text = QString::fromUtf8(value);
        g_free(value);
        return text;
    }

    const BackgroundKeys &m_keys;
    std::unique_ptr<GDBusConnection, GObjectUnref> m_bus;
    std::unique_ptr<GSettingsSchema, SchemaUnref> m_schema;
    std::unique_ptr<GSettings, GObjectUnref> m_settings;
    QList<const char *> m_pictureKeys;
};

class SettingsKeysDesktop : public DesktopBackend {
public:
    SettingsKeysDesktop(DesktopSession &session, const BackgroundKeys &keys) : m_session(session), m_keys(keys) {}

    QString name() const override { return WallpaperTexts::tr(m_keys.Shown); }

    Presence presence() override
    {
        const bool drawn = m_keys.DesktopWindowClass && m_session.display()
                           && DesktopWindowProcess(*m_session.display(), QLatin1String(m_keys.DesktopWindowClass));
        if (!drawn && !m_session.named(m_keys.Names))
            return Presence::absent();
        if (!m_session.bus().isConnected())
            return Presence::notRunning(m_session.noBus());
        if (!drawn && !m_session.anyOwned(m_keys.BusNames))
            return Presence::notRunning(
                WallpaperTexts::tr("none of %1 is on the session bus").arg(m_keys.BusNames.join(QStringLiteral(", "))));
        return Presence::running();
    }

    // The desktop zooms one picture over each monitor, or spans it over all.
    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        return SpannedPicture(
            job, [this] { return m_session.layout(); }, [this] { return m_session.primarySize(); });
    }

    ShownBackground shown() override
    {
        const BackgroundSettings &keys = settings();
        return ShownBackground{true, keys.files(), keys.read()};
    }

    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &) override
    {
        const HandedPicture &picture = pictures.first();
        settings().write(settings().showing(picture.File, picture.Request.Span ? SpannedOption : ZoomOption));
        return true;
    }

    void confirm(const QList<HandedPicture> &pictures) override { settings().confirm(pictures.first().File); }

    void restore(const ShownBackground &before) override { settings().write(before.Setting.toMap()); }

    QStringList namedWhileAway() override
    {
        try {
            return settings().files();
        } catch (const EWallpaperError &) {
            // Not installed, or nothing stores them: they name no file.
            return {};
        }
    }

private:
    const BackgroundSettings &settings()
    {
        if (!m_settings)
            m_settings.emplace(m_keys);
        return *m_settings;
    }

    DesktopSession &m_session;
    const BackgroundKeys &m_keys;
    std::optional<BackgroundSettings> m_settings;
};

} // namespace

std::unique_ptr<DesktopBackend> MakeGnomeDesktop(DesktopSession &session)
{
    return std::make_unique<SettingsKeysDesktop>(session, GnomeKeys);
}

std::unique_ptr<DesktopBackend> MakeCinnamonDesktop(DesktopSession &session)
{
    return std::make_unique<SettingsKeysDesktop>(session, CinnamonKeys);
}

std::unique_ptr<DesktopBackend> MakeMateDesktop(DesktopSession &session)
{
    return std::make_unique<SettingsKeysDesktop>(session, MateKeys);
}

std::optional<QStringList> GnomeBackgroundFiles(const DesktopSession &session)
{
    if (!session.named(GnomeKeys.Names))
        return std::nullopt;
    try {
        return BackgroundSettings(GnomeKeys).files();
    } catch (const EWallpaperError &) {
        return std::nullopt;
    }
}
