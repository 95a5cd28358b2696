// GIO before Qt: its headers use names that Qt defines as keywords.
#include <gio/gio.h>

#include "wallpaper/BusProbe.h"

#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"

#include <algorithm>

namespace {

// How long a cancelled connection may take to say it ended.
constexpr int CancelGraceMs = 1000;

// The answer to one probe.
struct Probe {
    bool done = false;
    GDBusConnection *connection = nullptr;
    GError *error = nullptr;
};

void release(Probe *probe)
{
    if (probe->connection) {
        g_dbus_connection_close_sync(probe->connection, nullptr, nullptr);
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

// Runs context until the probe is done or deadline passes, or the
// requester, if any, is told to end: whether it was told.
bool runUntilDone(GMainContext *context, const Probe &probe, QDeadlineTimer deadline, const QThread *requester)
{
    while (!probe.done && !deadline.hasExpired()) {
        if (requester && RequestAbandoned(*requester))
            return true;
        GSource *tick = g_timeout_source_new(guint(std::min<qint64>(deadline.remainingTime(), AbandonCheck.count())));
        g_source_set_callback(tick, wake, nullptr, nullptr);
        g_source_attach(tick, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(tick);
        g_source_unref(tick);
    }
    return false;
}

} // namespace

QString BusProbeFailure(const QString &address, const QString &peer, QDeadlineTimer deadline,
                        const QThread &requester)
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
    const bool abandoned = runUntilDone(context, *probe, deadline, &requester);
    QString failure;
    if (!probe->done) {
        failure = PeerWaitFailure(abandoned ? PeerWaitEnd::Abandoned : PeerWaitEnd::Late, peer);
        // A cancelled connection ends at once; its callback comes soon after.
        g_cancellable_cancel(cancellable);
        runUntilDone(context, *probe, QDeadlineTimer(CancelGraceMs), nullptr);
    } else if (!probe->connection) {
        failure = WallpaperTexts::tr("%1 cannot be reached (%2)").arg(peer, QString::fromUtf8(probe->error->message));
    }
    // One whose callback has still not come keeps its probe: the callback
    // would come in a context that nobody runs any more, so a few bytes stay
    // rather than be freed under it.
    if (probe->done)
        release(probe);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return failure;
}
