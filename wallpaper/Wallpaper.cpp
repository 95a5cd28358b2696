#include "wallpaper/Wallpaper.h"

#include "painter/Picture.h"
#include "store/WallpaperFile.h"
#include "store/WallpaperHeadStart.h"
#include "wallpaper/PeerWait.h"
#include "wallpaper/RootPicture.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDisplay.h"
#include "wallpaper/desktops/DesktopList.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Backends = std::vector<std::unique_ptr<DesktopBackend>>;
using Files = std::vector<std::unique_ptr<WallpaperFile>>;

RowSource screenPictureRows(const TWallpaperJob &job, QSize size)
{
    return PictureRowSource(ScreenPicture(job.Picture, size));
}

RowSource requestedRows(const TWallpaperJob &job, const PictureRequest &request)
{
    if (!request.Span)
        return screenPictureRows(job, request.Size);
    const std::optional<QSize> chosen = job.SizeChosen ? std::optional(job.Picture.Size) : std::nullopt;
    return RootPictureRows(
        *request.Span, [&job](QSize size) { return screenPictureRows(job, size); }, chosen);
}

// The files that the settings of the desktops other than `chosen` name.
QStringList namedElsewhere(const Backends &backends, const DesktopBackend &chosen)
{
    QStringList named;
    for (const std::unique_ptr<DesktopBackend> &backend : backends) {
        if (backend.get() != &chosen)
            named += backend->namedWhileAway();
    }
    return named;
}

// Every file in the folder of `file`, which a desktop whose state cannot be
// read may show.
QStringList filesBeside(const QString &file)
{
    const QDir folder = QFileInfo(file).dir();
    QStringList files;
    for (const QString &name : folder.entryList(QDir::Files))
        files << folder.filePath(name);
    return files;
}

// After a set failed once the desktop may have taken the new files: what it
// showed before is put back where it shows them, and a new file stays
// wherever the desktop may still name it. Fails with EWallpaperError saying both what failed and why
// it could not be put back.
void putBack(DesktopBackend &backend, const ShownBackground &before, Files &files, const QStringList &namedElsewhere,
             const EWallpaperError &failure)
{
    std::optional<EWallpaperError> notPutBack;
    std::optional<ShownBackground> now;
    try {
        now = backend.shown();
        // A desktop that names another request's picture by now keeps it;
        // else what it showed is put back, even where it names that again:
        // a shell may show the new picture although a lock kept its setting.
        const bool anotherSet = std::any_of(now->Files.begin(), now->Files.end(), [&](const QString &named) {
            return !before.Files.contains(named)
                   && std::none_of(files.begin(), files.end(),
                                   [&named](const std::unique_ptr<WallpaperFile> &file) { return file->path() == named; });
        });
        if (before.Known && now->Known && !anotherSet) {
            now.reset();
            backend.restore(before);
            now = backend.shown();
        }
    } catch (const EWallpaperError &error) {
        now.reset();
        notPutBack = error;
    }
    const bool unknown = !now || !now->Known;
    for (const std::unique_ptr<WallpaperFile> &file : files) {
        if (unknown)
            file->keep(filesBeside(file->path()));
        else if (now->Files.contains(file->path()))
            file->keep(namedElsewhere + before.Files + now->Files);
    }
    if (notPutBack)
        throw EWallpaperError(WallpaperTexts::tr("%1; the earlier background could not be put back: %2")
                                  .arg(failure.Message(), notPutBack->Message()));
}

// The request whose picture the job's head start is, as ScreenPicture at
// its size; -1 for none, the head start then cancelled.
qsizetype headStarted(const TWallpaperJob &job, const QList<HandedPicture> &pictures)
{
    if (!job.HeadStart || !job.HeadStart->size())
        return -1;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const PictureRequest &request = pictures[i].Request;
        if (!request.Span && request.Size == *job.HeadStart->size())
            return i;
    }
    job.HeadStart->cancel();
    return -1;
}

// Saves the pictures the running desktop wants, hands them over and reads
// back that it took them. namedElsewhere: the files the other desktops'
// settings name, read meanwhile.
TWallpaperResult setThrough(DesktopBackend &backend, const TWallpaperJob &job,
                            std::future<QStringList> &namedElsewhere)
{
    QList<HandedPicture> pictures;
    for (const PictureRequest &request : backend.picturesWanted(job))
        pictures << HandedPicture{request, QString(), [&job, request] { return requestedRows(job, request); }};
    const qsizetype begun = headStarted(job, pictures);
    // The files are written, one after the other, while the desktop readies
    // the pixels it takes and its state is read; a head start's file is
    // taken once that is done.
    std::future<Files> saving = std::async(std::launch::async, [&pictures, begun] {
        Files saved(std::size_t(pictures.size()));
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            if (i != begun)
                saved[std::size_t(i)] = std::make_unique<WallpaperFile>(pictures[i].Request.Size, pictures[i].Rows());
        }
        return saved;
    });
    // Nothing is shown before its file is kept: a file that fails leaves the
    // desktop as it was.
    if (backend.takesPixels())
        backend.readyPixels(pictures);
    const ShownBackground before = backend.shown();
    Files files = saving.get();
    if (begun >= 0) {
        std::unique_ptr<WallpaperFile> &file = files[std::size_t(begun)];
        file = job.HeadStart->take();
        if (!file)
            file = std::make_unique<WallpaperFile>(pictures[begun].Request.Size, pictures[begun].Rows());
    }
    for (qsizetype i = 0; i < pictures.size(); ++i)
        pictures[i].File = files[std::size_t(i)]->path();
    const QStringList elsewhere = namedElsewhere.get();
    try {
        if (!backend.handOver(pictures, job))
            return TWallpaperResult::Cancelled;
        backend.confirm(pictures);
    } catch (const EWallpaperError &error) {
        putBack(backend, before, files, elsewhere, error);
        throw;
    }
    QStringList handed;
    for (const HandedPicture &picture : pictures)
        handed << picture.File;
    for (const std::unique_ptr<WallpaperFile> &file : files)
        file->keep(elsewhere + handed);
    return TWallpaperResult::Set;
}

} // namespace

TWallpaperResult SetWallpaper(const TWallpaperJob &job)
{
    try {
        // The desktop's programs answer the whole request by one deadline.
        const PeerExchange exchange;
        DesktopSession session;
        const Backends backends = DesktopBackends(session);
        // Named only once none runs: a name may ask the bus, which is still
        // being greeted while the others look.
        std::vector<std::pair<const DesktopBackend *, Presence>> notRunning;
        for (const std::unique_ptr<DesktopBackend> &backend : backends) {
            const Presence presence = backend->presence();
            if (presence.Is == Presence::State::Running) {
                std::future<QStringList> elsewhere = std::async(
                    std::launch::async, [&backends, &backend] { return namedElsewhere(backends, *backend); });
                return setThrough(*backend, job, elsewhere);
            }
            if (presence.Is == Presence::State::NotRunning)
                notRunning.emplace_back(backend.get(), presence);
        }
        QStringList tried;
        for (const auto &[backend, presence] : notRunning)
            tried << QStringLiteral("%1: %2").arg(backend->name(), presence.Reason());
        throw EWallpaperError(WallpaperProblem::UnknownDesktop, {session.shownName(), tried.join(QStringLiteral("; "))});
    } catch (const EWallpaperError &error) {
        throw EWallpaperError(QStringLiteral("Cannot set the desktop background: "), error);
    }
}

QSize PrimaryScreenSize()
{
    try {
        if (XDisplay::NotX11Reason().isEmpty())
            return XDisplay().layout().primarySize();
        return DesktopSession::screenSizeWithoutX();
    } catch (const EWallpaperError &error) {
        throw EWallpaperError(QStringLiteral("the screen's size cannot be found out: "), error);
    }
}
