#pragma once

class QCoreApplication;

// Makes application speak the user's language where translations for it are
// there: Qt's own texts (its dialogs and buttons, the command-line parser's
// help and errors) from Qt's installed translations, and the program's
// English sentences from the translations built into it. Without one for the
// language they stay English. The translators belong to application.
void InstallTranslations(QCoreApplication &application);
