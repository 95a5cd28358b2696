// GIO before Qt: its headers use names that Qt defines as keywords.
#include <gio/gio.h>

#include "wallpaper/BusProbe.h"

#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"

#include <algorithm>

namespace {

// How often a wait looks whether the thread is told to end.
constexpr guint AbandonCheckMs = 100;
// How long a cancelled connection may take to say it ended.
constexpr int CancelGraceMs = 1000;

gboolean wake(gpointer)
{
    return G_SOURCE_REMOVE;
}

} // namespace

// The greeting's connection, and the context where its answer comes.
struct BusProbe::Greeting {
    GMainContext *context = g_main_context_new();
    GCancellable *cancellable = g_cancellable_new();
    bool done = false;
    GDBusConnection *connection = nullptr;
    GError *error = nullptr;

    ~Greeting()
    {
        // Closed on GIO's own thread: nothing waits for it.
        if (connection) {
            g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (error)
            g_error_free(error);
        g_object_unref(cancellable);
        g_main_context_unref(context);
    }

    static void connected(GObject *, GAsyncResult *result, gpointer data)
    {
        auto *greeting = static_cast<Greeting *>(data);
        greeting->connection = g_dbus_connection_new_for_address_finish(result, &greeting->error);
        greeting->done = true;
    }

    // Runs the context until the answer came or deadline passes, or, with
    // abandonable, the thread is told to end: whether it was told.
    bool runUntilDone(QDeadlineTimer deadline, bool abandonable)
    {
        while (!done && !deadline.hasExpired()) {
            if (abandonable && RequestAbandoned())
                return true;
            GSource *tick = g_timeout_source_new(guint(std::min<qint64>(deadline.remainingTime(), AbandonCheckMs)));
            g_source_set_callback(tick, wake, nullptr, nullptr);
            g_source_attach(tick, context);
            g_main_context_iteration(context, TRUE);
            g_source_destroy(tick);
            g_source_unref(tick);
        }
        return false;
    }
};

BusProbe::BusProbe(const QString &address)
    : m_greeting(new Greeting)
{
    // The answer comes in the context that is this thread's default now.
    g_main_context_push_thread_default(m_greeting->context);
    g_dbus_connection_new_for_address(address.toUtf8().constData(),
                                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                                           | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, m_greeting->cancellable, &Greeting::connected, m_greeting);
    g_main_context_pop_thread_default(m_greeting->context);
}

BusProbe::~BusProbe()
{
    if (!m_greeting->done) {
        // A cancelled connection ends at once; its callback comes soon after.
        g_cancellable_cancel(m_greeting->cancellable);
        m_greeting->runUntilDone(QDeadlineTimer(CancelGraceMs), false);
    }
    // One whose callback has still not come keeps its greeting: the
    // callback would come in a context that nobody runs any more, so a few
    // bytes stay rather than be freed under it.
    if (m_greeting->done)
        delete m_greeting;
}

QString BusProbe::failure(const QString &peer, QDeadlineTimer deadline)
{
    const bool abandoned = m_greeting->runUntilDone(deadline, true);
    if (!m_greeting->done)
        return PeerWaitFailure(abandoned ? PeerWaitEnd::Abandoned : PeerWaitEnd::Late, peer);
    if (!m_greeting->connection)
        return WallpaperTexts::tr("%1 cannot be reached (%2)").arg(peer, QString::fromUtf8(m_greeting->error->message));
    return QString();
}
