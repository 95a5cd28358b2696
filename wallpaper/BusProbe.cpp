// GIO before Qt: its headers use names that Qt defines as keywords.
#include <gio/gio.h>

#include "wallpaper/BusProbe.h"

#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"

#include <QThread>

namespace {

// How often a wait looks whether the thread is told to end.
constexpr guint AbandonCheckMs = 100;

// The answer to one probe.
struct Probe {
    bool done = false;
    GDBusConnection *connection = nullptr;
    GError *error = nullptr;
};

void release(Probe *probe)
{
    if (probe->connection) {
        g_dbus_connection_close(probe->connection, nullptr, nullptr, nullptr);
        g_object_unref(probe->connection);
    }
    if (probe->error)
        g_error_free(probe->error);
    delete probe;
}

void connected(GObject *, GAsyncResult *result, gpointer data)
{
    auto *probe = static_cast<Probe *>(data);
    probe->connection = g_dbus_connection_new_for_address_finish(result, &probe->error);
    probe->done = true;
}

gboolean wake(gpointer)
{
    return G_SOURCE_REMOVE;
}

} // namespace

QString BusProbeFailure(const QString &address, QDeadlineTimer deadline)
{
    GMainContext *context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable *cancellable = g_cancellable_new();
    auto *probe = new Probe;
    const QByteArray addressBytes = address.toUtf8();
    g_dbus_connection_new_for_address(addressBytes.constData(),
                                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                                           | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, cancellable, connected, probe);
    bool abandoned = false;
    while (!probe->done && !deadline.hasExpired() && !abandoned) {
        GSource *tick = g_timeout_source_new(guint(std::min<qint64>(deadline.remainingTime(), AbandonCheckMs)));
        g_source_set_callback(tick, wake, nullptr, nullptr);
        g_source_attach(tick, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(tick);
        g_source_unref(tick);
        abandoned = QThread::currentThread()->isInterruptionRequested();
    }
    QString failure;
    if (!probe->done) {
        // The probe stays with the cancelled connection, whose callback
        // would come in a context that nobody runs any more: a few bytes
        // left, rather than freed under it.
        g_cancellable_cancel(cancellable);
        failure = PeerWaitFailure(abandoned ? PeerWaitEnd::Abandoned : PeerWaitEnd::Late,
                                  WallpaperTexts::tr("the session bus at %1").arg(address));
    } else {
        if (!probe->connection)
            failure = WallpaperTexts::tr("the session bus at %1 cannot be reached (%2)")
                          .arg(address, QString::fromUtf8(probe->error->message));
        release(probe);
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return failure;
}
