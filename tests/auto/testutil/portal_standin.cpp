// A stand-in for the desktop portal's wallpaper interface, for the tests:
//   portal_standin RECORD_FOLDER ANSWER
// Owns org.freedesktop.portal.Desktop on the session bus and serves
// org.freedesktop.portal.Wallpaper.SetWallpaperFile alone. Each request is
// recorded in RECORD_FOLDER: the file it was handed as picture-N.png and what
// came with it as request-N.txt (parent_window, then each option as
// name=value). The request is answered with the Response signal carrying
// ANSWER (0 success, 1 cancelled, 2 failed), or, for ANSWER "refuse", with an
// error reply to the call; for ANSWER "never" it is left unanswered, as the
// frontend leaves a request whose access dialog stays open. Prints "ready"
// once it serves.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>
#include <unistd.h>

class WallpaperStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")

public:
    WallpaperStandIn(QString folder, QString answer) : m_folder(std::move(folder)), m_answer(std::move(answer)) {}

public slots:
    QDBusObjectPath SetWallpaperFile(const QString &parentWindow, const QDBusUnixFileDescriptor &picture,
                                     const QVariantMap &options)
    {
        const int number = ++m_requests;
        record(QStringLiteral("picture-%1.png").arg(number), contents(picture.fileDescriptor()));
        QByteArray request = "parent_window=" + parentWindow.toUtf8() + '\n';
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            request += it.key().toUtf8() + '=' + it.value().toString().toUtf8() + '\n';
        record(QStringLiteral("request-%1.txt").arg(number), request);

        if (m_answer == QLatin1String("refuse")) {
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                           QStringLiteral("Wallpaper changes are not allowed"));
            return QDBusObjectPath();
        }
        QString sender = message().service().mid(1);
        if (m_answer == QLatin1String("never"))
            return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                       .arg(sender.replace(u'.', u'_'),
                                            options.value(QStringLiteral("handle_token")).toString()));
        sender.replace(u'.', u'_');
        const QString token = options.value(QStringLiteral("handle_token"), QStringLiteral("t%1").arg(number)).toString();
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        // Answered after the call returns, as a real portal does.
        QTimer::singleShot(20, this, [path, response = m_answer.toUInt()] {
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            signal << response << QVariantMap();
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    static QByteArray contents(int fd)
    {
        QByteArray bytes;
        char block[65536];
        ssize_t got;
        while ((got = ::pread(fd, block, sizeof block, bytes.size())) > 0)
            bytes.append(block, got);
        return bytes;
    }

    void record(const QString &name, const QByteArray &bytes) const
    {
        QFile file(QDir(m_folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QString m_folder;
    QString m_answer;
    int m_requests = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: portal_standin RECORD_FOLDER ANSWER\n");
        return 2;
    }
    qRegisterMetaType<QDBusUnixFileDescriptor>();
    WallpaperStandIn portal(arguments[1], arguments[2]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "portal_standin: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "portal_standin.moc"
