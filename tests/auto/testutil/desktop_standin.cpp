// Stand-ins for the parts of a running desktop that the tests cannot run:
//   desktop_standin names NAME...          owns each NAME on the session bus
//   desktop_standin plasmashell RECORD     Plasma's shell: org.kde.plasmashell
//                                          with evaluateScript, each script
//                                          appended to the file RECORD
//   desktop_standin desktop-window         a window of type
//                                          _NET_WM_WINDOW_TYPE_DESKTOP over the
//                                          whole screen, as desktops draw
// Prints "ready" once it is there, and runs until ended.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

class PlasmaShellStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    explicit PlasmaShellStandIn(QString record) : m_record(std::move(record)) {}

public slots:
    QString evaluateScript(const QString &script)
    {
        QFile file(m_record);
        if (file.open(QIODevice::Append))
            file.write(script.toUtf8() + "\n--\n");
        return QString();
    }

private:
    QString m_record;
};

namespace {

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
        window.setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setWindowTitle(QStringLiteral("Desktop"));
        window.setGeometry(QApplication::primaryScreen()->geometry());
        window.show();
        QTimer::singleShot(500, &ready);
        return QApplication::exec();
    }
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(2);
    if (mode == "names" && !arguments.isEmpty())
        return owned(arguments);
    if (mode == "plasmashell" && arguments.size() == 1) {
        static PlasmaShellStandIn shell(arguments[0]);
        if (!QDBusConnection::sessionBus().registerObject(QStringLiteral("/PlasmaShell"), &shell,
                                                          QDBusConnection::ExportAllSlots))
            return 1;
        return owned({QStringLiteral("org.kde.plasmashell")});
    }
    std::fprintf(stderr, "usage: desktop_standin names NAME... | plasmashell RECORD | desktop-window\n");
    return 2;
}

#include "desktop_standin.moc"
