/*
 * Finds the module's file, loads it and keeps the table its exported function returns, so later
 * calls only dereference that pointer.
 */
#include "module/WallpaperModule.h"

#include "wallpaper/WallpaperError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

const TWallpaperFunctions &WallpaperModule()
{
    // A throw leaves the static uninitialised, so the next call searches and loads again.
    static const TWallpaperFunctions *const functions = [] {
        const QString programDir = QCoreApplication::applicationDirPath() + u'/';
        const QString beside = programDir + QStringLiteral(CORVEL_WALLPAPER_MODULE);
        const QString installed = QDir::cleanPath(programDir + QStringLiteral(CORVEL_WALLPAPER_MODULE_FROM_BIN));
        const QString file = QFileInfo::exists(beside) ? beside : installed;
        if (!QFileInfo::exists(file))
            throw EWallpaperError(QStringLiteral("Cannot load the desktop background's module: it is neither at %1 "
                                                 "nor at %2")
                                      .arg(beside, installed));
        // QLibrary's destructor does not unload the library, so the returned table outlives this
        // local.
        QLibrary module(file);
        // resolve loads the library first, so null means a failed load or a missing symbol.
        const auto entry = reinterpret_cast<decltype(&corvel_wallpaper_functions)>(
            module.resolve("corvel_wallpaper_functions"));
        if (!entry)
            throw EWallpaperError(QStringLiteral("Cannot load the desktop background's module: %1")
                                      .arg(module.errorString()));
        return entry();
    }();
    return *functions;
}
