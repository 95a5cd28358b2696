// GIO before Qt: its headers use names that Qt defines as keywords.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "wallpaper/GSettingsBackground.h"

#include "wallpaper/SettingsSync.h"
#include "wallpaper/WallpaperError.h"

#include <QFile>
#include <QUrl>

#include <memory>

namespace {

// The deleters let the throws in SetGSettingsBackground leave without losing a reference.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};

// The string from GSettings belongs to the caller, so it is copied into a QString before it is
// freed.
QString storedString(GSettings *settings, const char *key)
{
    gchar *value = g_settings_get_string(settings, key);
    const QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

} // namespace

// The checks come first, then one delayed change, then the wait for storage, and last the
// read-back, which means something only after that wait.
void SetGSettingsBackground(const BackgroundKeys &keys, const QString &file)
{
    const QString schemaName = QString::fromLatin1(keys.Schema);
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    // Looked up by hand because GIO ends the whole program when settings are made for a schema
    // that is not installed. TRUE searches the parent sources too.
    const std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        source ? g_settings_schema_source_lookup(source, keys.Schema, TRUE) : nullptr);
    if (!schema)
        throw EWallpaperError(WallpaperTexts::tr("the settings schema %1 is not installed").arg(schemaName));
    GSettingsBackend *backend = g_settings_backend_get_default();
    const QString backendType = QString::fromLatin1(G_OBJECT_TYPE_NAME(backend));
    // The memory backend would take the values and even read them back, but lose them when the
    // process ends, so the check at the end could not notice it.
    if (backendType == QLatin1String("GMemorySettingsBackend") || backendType == QLatin1String("GNullSettingsBackend"))
        throw EWallpaperError(
            WallpaperTexts::tr("nothing stores the desktop's settings here (GSettings has only its %1; "
                               "dconf is missing)")
                .arg(backendType));
    const std::unique_ptr<GSettings, GObjectUnref> settings(g_settings_new_full(schema.get(), backend, nullptr));

    const QString picture = keys.PictureAsUri ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) : file;
    const QByteArray value = picture.toUtf8();
    QList<const char *> pictureKeys{keys.PictureKey};
    // Setting a key that the schema lacks is a fatal error in GIO, and not every installed schema
    // has the dark one.
    if (keys.DarkPictureKey && g_settings_schema_has_key(schema.get(), keys.DarkPictureKey))
        pictureKeys << keys.DarkPictureKey;
    // All keys go to the settings service as one change, so that another
    // program setting them at the same time never leaves them mixed.
    g_settings_delay(settings.get());
    bool accepted = g_settings_set_string(settings.get(), keys.OptionsKey, "zoom");
    // After the first refusal no further key is tried, since the whole change is dropped anyway.
    for (const char *key : pictureKeys)
        accepted = accepted && g_settings_set_string(settings.get(), key, value.constData());
    if (!accepted) {
        g_settings_revert(settings.get());
        throw EWallpaperError(
            WallpaperTexts::tr("the settings of %1 cannot be changed (they are locked)").arg(schemaName));
    }
    // Until here the values are held only in this settings object.
    g_settings_apply(settings.get());
    if (const PeerWaitEnd end = SyncSettingsWithin(); end != PeerWaitEnd::Done)
        throw EWallpaperError(PeerWaitFailure(end, WallpaperTexts::tr("dconf, the settings service,")));
    // Each key is compared with the same text that was written, so a URI is checked in its encoded
    // form.
    for (const char *key : pictureKeys) {
        if (storedString(settings.get(), key) != picture)
            throw EWallpaperError(WallpaperTexts::tr("%1 %2 did not keep the new picture (the settings service, "
                                                     "dconf, did not store it)")
                                      .arg(schemaName, QLatin1String(key)));
    }
}
