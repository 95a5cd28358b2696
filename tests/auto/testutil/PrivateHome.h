#pragma once

#include "widgets/Application.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

// A home and configuration folder of the test's own, set before the
// application object exists, so that nothing Qt stores for the user can reach
// the real home.
class PrivateHome {
public:
    PrivateHome()
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", configPath().toLocal8Bit());
    }
    bool isValid() const { return m_dir.isValid(); }
    QString configPath() const { return m_dir.filePath(QStringLiteral("config")); }
    // Every file below the home, relative to it.
    QStringList files() const
    {
        QStringList found;
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_dir.path()).relativeFilePath(it.next());
        return found;
    }

private:
    QTemporaryDir m_dir;
};

// The test's main: a private home, the application object titled as the
// program, then the test object.
#define CORVEL_GUI_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char **argv)                                                                       \
    {                                                                                                     \
        PrivateHome home;                                                                                 \
        if (!home.isValid())                                                                              \
            return 1;                                                                                     \
        TApplication app(argc, argv);                                                                     \
        TApplication::SetTitle(QStringLiteral("Corvel"));                                                 \
        TestObject test(home);                                                                            \
        return QTest::qExec(&test, argc, argv);                                                           \
    }
