#include "wallpaper/desktops/FileManagerDesktop.h"

#include "wallpaper/PeerFile.h"
#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDesktopWindows.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A command line in /proc, its arguments each ended by a null byte.
constexpr qsizetype MaxCommandLineBytes = 64 * 1024;

// How often the settings file is read while the file manager has yet to
// write it.
constexpr auto SettingsPollInterval = std::chrono::milliseconds(20);

// The command line of process `pid`; empty when it cannot be read.
QStringList commandLineOf(quint32 pid)
{
    if (pid == 0)
        return {};
    const std::optional<QByteArray> contents =
        ReadPeerFile(QStringLiteral("/proc/%1/cmdline").arg(pid), MaxCommandLineBytes);
    QStringList arguments;
    if (contents) {
        for (const QByteArray &argument : contents->split('\0'))
            arguments << QString::fromLocal8Bit(argument);
    }
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

} // namespace

QString FileManagerProfile(const QStringList &commandLine)
{
    QCommandLineParser parser;
    const QCommandLineOption profile({QStringLiteral("p"), QStringLiteral("profile")}, QString(), QStringLiteral("name"));
    parser.addOption(profile);
    // Its other options are not ours to know; they stay unknown.
    parser.parse(commandLine);
    const QString named = parser.value(profile);
    return named.isEmpty() ? QStringLiteral("default") : named;
}

FileManagerDesktop::FileManagerDesktop(DesktopSession &session, const FileManagerTraits &traits)
    : m_session(session), m_traits(traits)
{
}

QString FileManagerDesktop::name() const
{
    return WallpaperTexts::tr(m_traits.Shown);
}

Presence FileManagerDesktop::presence()
{
    const std::optional<quint32> process =
        m_session.display() ? DesktopWindowProcess(*m_session.display(), m_traits.WindowClass) : std::nullopt;
    if (process) {
        // The window names its process; a profile is read only from the
        // file manager's own command line.
        const QStringList commandLine = commandLineOf(*process);
        if (!commandLine.isEmpty() && QFileInfo(commandLine.first()).fileName() == m_traits.Program)
            m_profile = FileManagerProfile(commandLine);
        return Presence::running();
    }
    if (!m_session.named(m_traits.Names))
        return Presence::absent();
    return Presence::notRunning(
        WallpaperTexts::tr("no desktop window of %1 is shown on the X server").arg(m_traits.Program));
}

QList<PictureRequest> FileManagerDesktop::picturesWanted(const TWallpaperJob &job)
{
    const auto primarySize = [this] { return m_session.primarySize(); };
    if (!stored().Spanned)
        return OnePicture(job, primarySize);
    return SpannedPicture(job, [this] { return m_session.layout(); }, primarySize);
}

QString FileManagerDesktop::settingsFile() const
{
    return m_traits.SettingsFile.arg(m_profile);
}

QString FileManagerDesktop::userSettingsFile() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + settingsFile();
}

FileManagerWallpaper FileManagerDesktop::stored() const
{
    // The user's own settings, else the profile's as installed.
    const QString file = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, settingsFile());
    // None yet: what the file manager does without settings.
    if (file.isEmpty())
        return parse({});
    const std::optional<QByteArray> contents = ReadPeerFile(file, MaxSettingsBytes);
    if (!contents)
        throw EWallpaperError(WallpaperTexts::tr("%1 cannot be read as the settings of %2 (not a regular file of at "
                                                 "most %3 KiB)")
                                  .arg(file, m_traits.Program)
                                  .arg(MaxSettingsBytes / 1024));
    return parse(*contents);
}

ShownBackground FileManagerDesktop::shown()
{
    const FileManagerWallpaper now = stored();
    ShownBackground shown;
    if (!now.File.isEmpty())
        shown.Files << now.File;
    shown.Setting = QStringList{now.File, now.Mode};
    return shown;
}

// The picture's name is always new, so that the file manager takes it: it
// ignores a set that names the file it already shows, even when the file's
// content changed.
bool FileManagerDesktop::handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &)
{
    // Requests to it go one after the other; one that finds no folder yet,
    // or waits too long, goes on without, and is read back all the same.
    if (m_traits.WritesLater)
        m_handing.emplace(QFileInfo(userSettingsFile()).path());
    show(FileManagerWallpaper{pictures.first().File, m_traits.FillMode});
    return true;
}

void FileManagerDesktop::confirm(const QList<HandedPicture> &pictures)
{
    const auto release = qScopeGuard([this] { m_handing.reset(); });
    const QString &file = pictures.first().File;
    const auto kept = [this, &file] { return stored().File == file; };
    if (!m_traits.WritesLater) {
        if (!kept())
            throw EWallpaperError(
                WallpaperTexts::tr("%1 did not keep %2 in %3").arg(m_traits.Program, file, userSettingsFile()));
        return;
    }
    QTimer poll;
    poll.start(SettingsPollInterval);
    PeerWait wait(PeerExchange::Deadline());
    wait.wakeOn(&poll, &QTimer::timeout);
    if (const PeerWaitEnd end = wait.until(kept); end != PeerWaitEnd::Done)
        throw EWallpaperError(
            end == PeerWaitEnd::Late
                ? WallpaperTexts::tr("%1 did not keep %2 in %3 within %4 seconds")
                      .arg(m_traits.Program, file, userSettingsFile())
                      .arg(PeerAnswerSeconds)
                : PeerWaitFailure(end, m_traits.Program));
}

void FileManagerDesktop::restore(const ShownBackground &before)
{
    const QStringList setting = before.Setting.toStringList();
    const FileManagerWallpaper earlier{setting.value(0), setting.value(1)};
    // Settings that still name it tell that it was never given another
    // (the command reached no running file manager); it is not asked again,
    // past the request's deadline.
    const FileManagerWallpaper now = stored();
    if (now.File == earlier.File && now.Mode == earlier.Mode)
        return;
    show(earlier);
}
