// Stand-ins for the parts of a running desktop that the tests cannot run:
//   desktop_standin names NAME...          owns each NAME on the session bus
//   desktop_standin plasmashell RECORD DESKTOPS
//                                          Plasma's shell: org.kde.plasmashell
//                                          with evaluateScript, each script
//                                          appended to the file RECORD and
//                                          answered as by DESKTOPS desktops,
//                                          the last one's image locked while
//                                          the file RECORD.locked exists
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
#include <QJsonObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Answers the scripts Corvel sends as Plasma's shell does: the desktops'
// state kept between scripts, and what print() printed, with no line break
// added.
class PlasmaShellStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    PlasmaShellStandIn(QString record, int desktops) : m_record(std::move(record))
    {
        for (int i = 0; i < desktops; ++i)
            m_desktops.append(QJsonObject{{"id", i + 1}, {"plugin", "org.kde.image"}, {"image", ""}});
    }

public slots:
    QString evaluateScript(const QString &script)
    {
        QFile file(m_record);
        if (file.open(QIODevice::Append))
            file.write(script.toUtf8() + "\n--\n");
        const QString image = literal(script, QStringLiteral("var image = "), QStringLiteral("[0];"));
        if (!image.isNull()) {
            const QString url = QJsonDocument::fromJson(image.toUtf8()).array().at(0).toString();
            for (qsizetype i = 0; i < m_desktops.size(); ++i)
                setImage(i, QStringLiteral("org.kde.image"), url);
        }
        const QString before = literal(script, QStringLiteral("var before = "), QStringLiteral(";"));
        if (!before.isNull()) {
            for (const QJsonValue desktop : QJsonDocument::fromJson(before.toUtf8()).array()) {
                const qsizetype i = desktop[QStringLiteral("id")].toInt() - 1;
                if (i >= 0 && i < m_desktops.size())
                    setImage(i, desktop[QStringLiteral("plugin")].toString(), desktop[QStringLiteral("image")].toString());
            }
        }
        return QString::fromUtf8(QJsonDocument(m_desktops).toJson(QJsonDocument::Compact));
    }

private:
    // The text between `start` and `end` on the script's line that begins
    // with `start`; null when there is none.
    static QString literal(const QString &script, const QString &start, const QString &end)
    {
        for (const QString &line : script.split(u'\n')) {
            if (line.startsWith(start) && line.endsWith(end))
                return line.mid(start.size(), line.size() - start.size() - end.size());
        }
        return QString();
    }

    // While the file RECORD.locked exists, the last desktop keeps its image,
    // as a kiosk entry Image[$i] makes the real shell do.
    void setImage(qsizetype i, const QString &plugin, const QString &image)
    {
        QJsonObject desktop = m_desktops[i].toObject();
        desktop[QStringLiteral("plugin")] = plugin;
        if (i != m_desktops.size() - 1 || !QFile::exists(m_record + QStringLiteral(".locked")))
            desktop[QStringLiteral("image")] = image;
        m_desktops[i] = desktop;
    }

    QString m_record;
    QJsonArray m_desktops;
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
