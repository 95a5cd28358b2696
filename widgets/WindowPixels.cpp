/*
 * Measures shown windows in screen pixels and finds out a frame before its window is shown. The
 * two size functions ask the X server only at a ratio other than 1 and otherwise, or when it gives
 * no answer, compute from Qt's geometry. The frame query asks at any ratio and has no such
 * fallback.
 */
#include "widgets/WindowPixels.h"

#include "widgets/XWindowFrames.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <optional>

namespace {

// The X connection and window of a shown window on X11 at a ratio other
// than 1; nothing elsewhere.
struct XWindow {
    xcb_connection_t *connection;
    quint32 id;
};

std::optional<XWindow> xWindow(const QWidget &window)
{
    // Checked first because winId() below would create a native window for a widget that has none.
    if (!window.windowHandle())
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    return XWindow{x11->connection(), quint32(window.winId())};
}

std::optional<XWindow> xWindowAtRatio(const QWidget &window)
{
    if (window.devicePixelRatioF() == 1.0)
        return std::nullopt;
    return xWindow(window);
}

// How long a window manager that says it answers frame requests is given to
// answer one.
constexpr std::chrono::milliseconds FrameAnswerWait{500};

} // namespace

QSize ShownClientPixels(const QWidget &window)
{
    // Each side is rounded: 101 by 50 units at 1.5 give 152 by 75 pixels, cut to 151 by 75 if the
    // server reports that.
    const QSize backingStore = window.size() * window.devicePixelRatioF();
    if (const auto x = xWindowAtRatio(window))
        if (const auto client = XClientSize(x->connection, x->id))
            return backingStore.boundedTo(*client);
    return backingStore;
}

QSize FramePixels(const QWidget &window)
{
    if (const auto x = xWindowAtRatio(window))
        if (const auto client = XClientSize(x->connection, x->id))
            if (const auto frame = XFrameExtents(x->connection, x->id))
                return client->grownBy(*frame);
    return window.frameGeometry().size() * window.devicePixelRatioF();
}

std::optional<QMargins> FrameToCome(QWidget &window)
{
    // Called for its side effect: it creates the native window, without which xWindow() returns
    // nothing.
    window.winId();
    const auto x = xWindow(window);
    if (!x)
        return std::nullopt;
    const auto inUnits = [&window](const QMargins &pixels) {
        const qreal ratio = window.devicePixelRatioF();
        return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio), qRound(pixels.right() / ratio),
                        qRound(pixels.bottom() / ratio));
    };
    if (const auto frame = XFrameExtentsToCome(x->connection, x->id, QDeadlineTimer(FrameAnswerWait)))
        return inUnits(*frame);
    return std::nullopt;
}
