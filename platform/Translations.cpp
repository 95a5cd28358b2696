/*
 * Loads one catalogue for Qt's texts and one for the program's, each matched to the system locale.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void installTranslation(QCoreApplication &application, const QString &name, const QString &folder)
{
    // installTranslator() takes no ownership, so the application as parent keeps the translator
    // alive; one that loads nothing is deleted at once.
    auto *texts = new QTranslator(&application);
    if (texts->load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(texts);
    else
        delete texts;
}

} // namespace

void InstallTranslations(QCoreApplication &application)
{
    installTranslation(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installTranslation(application, QStringLiteral("corvel"), QStringLiteral(":/i18n"));
}
