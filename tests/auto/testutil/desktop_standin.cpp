// Stand-ins for the parts of a running desktop that the tests cannot run:
//   desktop_standin names NAME...          owns each NAME on the session bus
//   desktop_standin plasmashell RECORD DESKTOPS
//                                          Plasma's shell: org.kde.plasmashell
//                                          with evaluateScript, each script
//                                          appended to the file RECORD and
//                                          answered as by DESKTOPS desktops
//                                          that took its image
//   desktop_standin desktop-window         a window of type
//                                          _NET_WM_WINDOW_TYPE_DESKTOP over the
//                                          whole screen, as desktops draw
// Prints "ready" once it is there, and runs until ended.

#include <QApplication>
#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

class PlasmaShellStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    PlasmaShellStandIn(QString record, int desktops) : m_record(std::move(record)), m_desktops(desktops) {}

public slots:
    QString evaluateScript(const QString &script)
    {
        QFile file(m_record);
        if (file.open(QIODevice::Append))
            file.write(script.toUtf8() + "\n--\n");
        // What the shell prints: each desktop's image, which the script set
        // to the string its first line names.
        const QString first = script.section(u'\n', 0, 0);
        const QString literal = first.section(QStringLiteral(" = "), 1).chopped(1);
        const QString image =
            QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array().at(0).toString();
        return QString(image + u'\n').repeated(m_desktops);
    }

private:
    QString m_record;
    int m_desktops;
};

namespace {

// Qt gives a window of its own no desktop type: the property is set on the
// X window before it is first shown. False when not on X11.
bool markAsDesktop(QWidget &window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *c = x11->connection();
    const auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const xcb_atom_t desktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &desktop);
    xcb_flush(c);
    return true;
}

void ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

int owned(const QStringList &names)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString &name : names) {
        if (!bus.registerService(name)) {
            std::fprintf(stderr, "desktop_standin: %s\n", qPrintable(bus.lastError().message()));
            return 1;
        }
    }
    ready();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "desktop-window") {
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Desktop"));
        window.setGeometry(QApplication::primaryScreen()->geometry());
        if (!markAsDesktop(window)) {
            std::fprintf(stderr, "desktop_standin: a desktop window needs X11 (QT_QPA_PLATFORM=xcb)\n");
            return 1;
        }
        window.show();
        QTimer::singleShot(500, &ready);
        return QApplication::exec();
    }
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(2);
    if (mode == "names" && !arguments.isEmpty())
        return owned(arguments);
    if (mode == "plasmashell" && arguments.size() == 2) {
        static PlasmaShellStandIn shell(arguments[0], arguments[1].toInt());
        if (!QDBusConnection::sessionBus().registerObject(QStringLiteral("/PlasmaShell"), &shell,
                                                          QDBusConnection::ExportAllSlots))
            return 1;
        return owned({QStringLiteral("org.kde.plasmashell")});
    }
    std::fprintf(stderr, "usage: desktop_standin names NAME... | plasmashell RECORD DESKTOPS | desktop-window\n");
    return 2;
}

#include "desktop_standin.moc"
