// Qt's own texts (the file and colour dialogs, the standard buttons) follow
// the user's language where Qt's translation is installed; the program's own
// texts stay as designed.
#include <QProcess>
#include <QTest>

// Each row runs the helper program at QT_DIALOG_TEXTS_PATH in its own process, so the language
// comes from a fresh environment, and compares the lines it prints with the row's texts in order.
class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void dialogsSpeakTheUsersLanguage_data();
    void dialogsSpeakTheUsersLanguage();
};

void TestQtTranslation::dialogsSpeakTheUsersLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("texts");
    const QStringList english{"Save As", "Save", "Cancel", "Yes", "No", "Select Color", "OK", "Cancel"};
    QTest::newRow("Russian") << "ru_RU.UTF-8"
                             << QStringList{"Сохранить как", "Сохранить", "Отмена", "Да", "Нет", "Выбор цвета",
                                            "OK", "Отмена"};
    QTest::newRow("C") << "C" << english;
    QTest::newRow("English") << "en_GB.UTF-8" << english;
}

void TestQtTranslation::dialogsSpeakTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, texts);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These take precedence over LANG, so a value inherited from the tester's session would defeat
    // the row's language.
    for (const char *overriding : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(overriding));
    environment.insert(QStringLiteral("LANG"), lang);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QT_DIALOG_TEXTS_PATH));
    // Gives false if the program fails to start or is still running after a minute.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    // Trimming drops the final newline; otherwise split would add an empty ninth text to the eight
    // expected.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).trimmed().split(u'\n'), texts);
}

// The widgets live in the child process, so this one needs no GUI application.
QTEST_GUILESS_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
