/*
 * Drives the save dialog through real modal windows and compares what the user would see with the
 * fields left after Execute. Each test takes a preset dialog from makeDialog, arranges its answers
 * first and only then calls Execute, which hands back control once the dialog has been accepted or
 * rejected. The arranged handlers type names, press Return, reject, or copy the window's state
 * into locals of the test, and the checks follow Execute. The tests share only the temporary
 * folder, which init renews.
 */
#include "testutil/ModalAnswer.h"
#include "platform/ui/SaveDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

// The save dialog both windows use: Qt's widget dialog with the prompts and
// the default extension set up from its fields.
class TestSaveDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so a file made by one case
    // cannot turn another's create prompt into a replace prompt.
    void init();

    void typedName_data();
    void typedName();
    void decliningCreationKeepsDialogOpen();
    void replacingAsksFirst();
    void cancelKeepsFileName();
    void offersLastNameAgain();
    void patternsMatchAnyCase();
    void titleAndSizing();

private:
    TSaveDialog makeDialog() const;

    // Assigning a new folder in init destroys the previous QTemporaryDir, which deletes its
    // directory and files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSaveDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

TSaveDialog TestSaveDialog::makeDialog() const
{
    TSaveDialog dialog;
    // Label and pattern share one string, split at the bar; titleAndSizing checks the form Qt
    // receives.
    dialog.Filter = QStringLiteral("BMP-файлы|*.BMP");
    dialog.DefaultExt = QStringLiteral("BMP");
    dialog.Options = TSaveDialog::ofOverwritePrompt | TSaveDialog::ofCreatePrompt | TSaveDialog::ofEnableSizing;
    dialog.InitialDir = m_dir->path() + u'/';
    return dialog;
}

void TestSaveDialog::typedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The extension is appended in the case DefaultExt has, hence the capitals.
    QTest::newRow("bare name gets the default extension") << "picture" << "picture.BMP";
    QTest::newRow("other extension kept") << "picture.png" << "picture.png";
    QTest::newRow("lower-case extension kept") << "picture.bmp" << "picture.bmp";
}

void TestSaveDialog::typedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TSaveDialog dialog = makeDialog();
    SeenMessage create;
    AnswerMessageBox(create, QStringLiteral("Yes"));
    AnswerFileDialog(typed);
    QVERIFY(dialog.Execute(nullptr));
    QCOMPARE(dialog.FileName, m_dir->filePath(expected));
    QVERIFY(create.shown);
    // The prompt has to name the completed file: for "picture" it must contain "picture.BMP", so
    // the extension is added before the question is asked.
    QVERIFY2(create.text.contains(expected) && create.text.contains(QStringLiteral("create")), qPrintable(create.text));
}

void TestSaveDialog::decliningCreationKeepsDialogOpen()
{
    TSaveDialog dialog = makeDialog();
    SeenMessage declined;
    SeenMessage accepted;
    bool stillOpen = false;
    AnswerMessageBox(declined, QStringLiteral("No"));
    // The handler captures locals by reference, which works because they outlive the Execute call
    // below.
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("first"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Read after the "No": the file dialog must be visible and again be the active modal
        // widget, with no message box left above it.
        stillOpen = w->isVisible() && QApplication::activeModalWidget() == w;
        // Arranged only now, so that the "Yes" cannot answer the question about the first name.
        AnswerMessageBox(accepted, QStringLiteral("Yes"));
        edit->setText(QStringLiteral("second"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QVERIFY(dialog.Execute(nullptr));
    QVERIFY(declined.shown);
    QVERIFY(stillOpen);
    QVERIFY(accepted.shown);
    QCOMPARE(dialog.FileName, m_dir->filePath(QStringLiteral("second.BMP")));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("first.BMP"))));
}

void TestSaveDialog::replacingAsksFirst()
{
    // An empty file is enough, as only its existence matters. The name typed below is "old", so
    // the replace question comes up only if the extension is added before looking for the file.
    const QString existing = m_dir->filePath(QStringLiteral("old.BMP"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    TSaveDialog dialog = makeDialog();
    SeenMessage replace;
    AnswerMessageBox(replace, QStringLiteral("Yes"));
    AnswerFileDialog(QStringLiteral("old"));
    QVERIFY(dialog.Execute(nullptr));
    QCOMPARE(dialog.FileName, existing);
    QVERIFY2(replace.text.contains(QStringLiteral("replace")), qPrintable(replace.text));
}

void TestSaveDialog::cancelKeepsFileName()
{
    TSaveDialog dialog = makeDialog();
    dialog.FileName = m_dir->filePath(QStringLiteral("kept.BMP"));
    WhenModal(ModalOf<QFileDialog>(), [](QWidget *w) { static_cast<QFileDialog *>(w)->reject(); });
    QVERIFY(!dialog.Execute(nullptr));
    QCOMPARE(dialog.FileName, m_dir->filePath(QStringLiteral("kept.BMP")));
}

void TestSaveDialog::offersLastNameAgain()
{
    TSaveDialog dialog = makeDialog();
    // A full path goes in, and the dialog must split it: "last.BMP" in the name field, the rest as
    // the folder shown.
    dialog.FileName = m_dir->filePath(QStringLiteral("last.BMP"));
    QString offered;
    QString folder;
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        auto *fileDialog = static_cast<QFileDialog *>(w);
        offered = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        folder = fileDialog->directory().absolutePath();
        fileDialog->reject();
    });
    dialog.Execute(nullptr);
    QCOMPARE(offered, QStringLiteral("last.BMP"));
    QCOMPARE(folder, QDir(m_dir->path()).absolutePath());
}

void TestSaveDialog::patternsMatchAnyCase()
{
    for (const char *name : {"lower.bmp", "upper.BMP", "mixed.Bmp", "other.png"}) {
        QFile file(m_dir->filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TSaveDialog dialog = makeDialog();
    QStringList listed;
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        auto *view = w->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        // The folder is read in the background; wait for its entries.
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()), 3, 5000);
        for (int row = 0; row < 3; ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        static_cast<QFileDialog *>(w)->reject();
    });
    dialog.Execute(nullptr);
    // Sorted so that the check does not depend on the order the view lists files in.
    listed.sort();
    QCOMPARE(listed, (QStringList{"lower.bmp", "mixed.Bmp", "upper.BMP"}));
}

void TestSaveDialog::titleAndSizing()
{
    TSaveDialog dialog = makeDialog();
    dialog.Title = QStringLiteral("Сохранить заливку, как файл-картинку");
    // Drops ofEnableSizing, which must give a window whose minimum and maximum sizes are equal.
    dialog.Options = TSaveDialog::ofOverwritePrompt;
    QString title;
    bool fixed = false;
    QStringList filters;
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        title = w->windowTitle();
        fixed = w->minimumSize() == w->maximumSize();
        filters = static_cast<QFileDialog *>(w)->nameFilters();
        static_cast<QFileDialog *>(w)->reject();
    });
    dialog.Execute(nullptr);
    QCOMPARE(title, dialog.Title);
    QVERIFY(fixed);
    QCOMPARE(filters, QStringList{QStringLiteral("BMP-файлы (*.BMP)")});

    // The second dialog keeps makeDialog's options and has no title set, so it must be resizable
    // and fall back to "Save As". Its handler overwrites title and fixed, so the first dialog's
    // values are checked before this point.
    TSaveDialog untitled = makeDialog();
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        title = w->windowTitle();
        fixed = w->minimumSize() == w->maximumSize();
        static_cast<QFileDialog *>(w)->reject();
    });
    untitled.Execute(nullptr);
    QCOMPARE(title, QStringLiteral("Save As"));
    QVERIFY(!fixed);
}

// Widgets need a QApplication, which this macro creates in a build with Qt Widgets.
QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
