/*
 * Turns a wallpaper error into a Russian message chosen by its problem kind, with the error's
 * details put in by position.
 */
#include "forms/WallpaperText.h"

#include "wallpaper/WallpaperError.h"

QString WallpaperFailureText(const EWallpaperError &error)
{
    // The order of the details matters, as the texts take them by index; value() gives an empty
    // string for a missing one, where at() would assert.
    const QStringList &details = error.Details();
    switch (error.Problem()) {
    case WallpaperProblem::Failed:
        return QStringLiteral("Не удалось сделать рисунок обоями рабочего стола: %1").arg(details.value(0));
    case WallpaperProblem::Refused:
        return QStringLiteral("Рабочий стол запретил программам менять обои и будет запрещать и дальше. Чтобы "
                              "разрешить снова, удалите его ответ из хранилища разрешений (таблица wallpaper, "
                              "запись wallpaper):\n%1")
            .arg(details.value(0));
    case WallpaperProblem::NoAnswer:
        return QStringLiteral("Рабочий стол не ответил за %1 с, обои не изменены. Если его окно с вопросом ещё "
                              "открыто, ответ в нём уже ничего не изменит.")
            .arg(details.value(0));
    case WallpaperProblem::UnknownDesktop:
        // Both details go in with one call, so a "%2" inside the first is not taken for a
        // placeholder.
        return QStringLiteral("Программа не умеет менять обои на рабочем столе %1. Испробовано: %2")
            .arg(details.value(0), details.value(1));
    case WallpaperProblem::Covered:
        return QStringLiteral("Экран закрыт окном рабочего стола %1: фон корневого окна X под ним не виден, "
                              "поэтому обои не изменены.")
            .arg(details.value(0));
    case WallpaperProblem::SizeNeeded:
        return QStringLiteral("Размер экрана не удалось узнать.");
    }
    // Reached only by a problem that has no case above.
    return error.Message();
}
