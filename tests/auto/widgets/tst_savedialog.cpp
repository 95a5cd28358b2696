/*
 * Drives TSaveDialog through the real widget dialog. Each test starts from makeDialog(), registers
 * its answers and then calls Execute(), which returns only once the dialog has closed; the answers
 * therefore have to be in place before that call, and what they see is carried out in local
 * variables and checked afterwards. WaitingFile serves the test of file types: it notices when its
 * file is opened, which shows whether a type was found from the name or by reading the contents.
 */
#include "testutil/ModalAnswer.h"
#include "widgets/SaveDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

// The save dialog both windows use: Qt's widget dialog with the prompts and
// the default extension set up from its fields.
class TestSaveDialog : public QObject {
    Q_OBJECT

private slots:
    void init();

    void typedName_data();
    void typedName();
    void decliningCreationKeepsDialogOpen();
    void replacingAsksFirst();
    void cancelKeepsFileName();
    void offersLastNameAgain();
    void patternsMatchAnyCase();
    void titleAndSizing();
    void promptDefault_data();
    void promptDefault();
    void typesComeFromNamesAlone();
    void columnsShownInFull_data();
    void columnsShownInFull();

private:
    TSaveDialog makeDialog() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Global because a signal handler gets no object to work on, and atomic because the handler may
// interrupt any thread. There is a single flag, so only one WaitingFile may be in use at a time.
std::atomic<bool> waitingFileOpened{false};

// A file whose opening waits until the test lets go of it, as reading
// /proc/kmsg waits: the test holds a write lease on it, so every other open
// waits (up to the system's lease break time) and the holder is told with
// SIGIO. Should anything open it, a guard thread lets go after a while, so
// that the test fails instead of standing still.
class WaitingFile {
public:
    // Writes the contents, installs the SIGIO handler, and only then opens the file again and
    // takes the lease, so that no notice can arrive before the handler is there. When a step
    // fails, m_fd is -1 and isValid() tells the caller.
    explicit WaitingFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("neither a picture nor text\n") < 0)
            return;
        file.close();
        struct sigaction told {};
        told.sa_handler = [](int) { waitingFileOpened = true; };
        sigaction(SIGIO, &told, &m_previous);
        waitingFileOpened = false;
        // A write lease needs the holder's to be the only open of the file.
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        if (m_fd >= 0 && fcntl(m_fd, F_SETLEASE, F_WRLCK) != 0)
            letGo();
        // Waits for the destructor or for ten seconds, whichever comes first, and closes the file
        // in both cases. The predicate covers false wake-ups and a finish that is set before the
        // wait begins.
        m_guard = std::thread([this] {
            std::unique_lock lock(m_mutex);
            m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_finished; });
            letGo();
        });
    }

    // The guard thread is joined before the previous SIGIO action is put back: by then the file is
    // closed and its lease gone, so no new signal comes from it. The default action of SIGIO would
    // end the process.
    ~WaitingFile()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        if (m_guard.joinable())
            m_guard.join();
        sigaction(SIGIO, &m_previous, nullptr);
    }

    bool isValid() const { return m_fd >= 0; }
    bool wasOpened() const { return waitingFileOpened; }

private:
    // Closing the descriptor gives up the lease and lets a waiting open go on. The exchange hands
    // the number to one caller only, so a second call closes nothing.
    void letGo()
    {
        const int fd = m_fd.exchange(-1);
        if (fd >= 0)
            ::close(fd);
    }

    std::atomic<int> m_fd = -1;
    struct sigaction m_previous {};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_guard;
};

} // namespace

// Runs before each test function and each of its data rows. Assigning the new folder deletes the
// one before it with its files, so no row finds a file left by another.
void TestSaveDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The common starting point: one BMP filter, BMP as the default extension, both prompts and a
// sizable dialog. InitialDir ends in a slash, yet the tests expect names as filePath() builds
// them, with a single one.
TSaveDialog TestSaveDialog::makeDialog() const
{
    TSaveDialog dialog;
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
    QTest::newRow("bare name gets the default extension") << "picture" << "picture.BMP";
    QTest::newRow("other extension kept") << "picture.png" << "picture.png";
    QTest::newRow("lower-case extension kept") << "picture.bmp" << "picture.bmp";
}

// The folder is empty, so every name is new and the create prompt must appear, naming the file
// with its extension already added.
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
    QVERIFY2(create.text.contains(expected) && create.text.contains(QStringLiteral("create")), qPrintable(create.text));
}

// The first Return brings up the prompt, which is declined before keyClick returns, so the
// dialog's state can be read right after it. The second answer is registered only then and cannot
// serve the first prompt.
void TestSaveDialog::decliningCreationKeepsDialogOpen()
{
    TSaveDialog dialog = makeDialog();
    SeenMessage declined;
    SeenMessage accepted;
    bool stillOpen = false;
    AnswerMessageBox(declined, QStringLiteral("No"));
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("first"));
        QTest::keyClick(edit, Qt::Key_Return);
        stillOpen = w->isVisible() && QApplication::activeModalWidget() == w;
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

// The name is typed without its extension, so the question must be asked about the completed name:
// "old" has to be looked up as "old.BMP".
void TestSaveDialog::replacingAsksFirst()
{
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

// The name field must hold only the last part of FileName, and the folder shown must be the one
// that file lies in.
void TestSaveDialog::offersLastNameAgain()
{
    TSaveDialog dialog = makeDialog();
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
    // Three of the four names match *.BMP when case is ignored; other.png shows that the filter
    // still leaves files out.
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
    listed.sort();
    QCOMPARE(listed, (QStringList{"lower.bmp", "mixed.Bmp", "upper.BMP"}));
}

// The first dialog lacks ofEnableSizing, so its least and greatest sizes must be equal. The second
// keeps that flag from makeDialog() and has no Title, so it must be resizable and be called "Save
// As".
void TestSaveDialog::titleAndSizing()
{
    TSaveDialog dialog = makeDialog();
    dialog.Title = QStringLiteral("Сохранить заливку, как файл-картинку");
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

void TestSaveDialog::promptDefault_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("asks");
    QTest::addColumn<bool>("saved");
    QTest::newRow("new file: Enter creates it") << false << "create" << true;
    QTest::newRow("existing file: Enter keeps it") << true << "replace" << false;
}

// Return is pressed in the prompt itself, so the outcome depends on its default button: creating
// goes ahead, replacing does not.
void TestSaveDialog::promptDefault()
{
    QFETCH(bool, exists);
    QFETCH(QString, asks);
    QFETCH(bool, saved);
    if (exists) {
        QFile file(m_dir->filePath(QStringLiteral("picture.BMP")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TSaveDialog dialog = makeDialog();
    SeenMessage prompt;
    bool stillOpen = false;
    AnswerMessageBoxWithKey(prompt, Qt::Key_Return);
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("picture"));
        QTest::keyClick(edit, Qt::Key_Return);
        stillOpen = QApplication::activeModalWidget() == w;
        // A declined replacement leaves the file dialog open, and Execute() would not return
        // unless it were closed here.
        if (stillOpen)
            static_cast<QFileDialog *>(w)->reject();
    });
    QCOMPARE(dialog.Execute(nullptr), saved);
    QVERIFY2(prompt.shown && prompt.text.contains(asks), qPrintable(prompt.text));
    QCOMPARE(stillOpen, !saved);
    // Our own prompt has a title of its own, not the dialog's again.
    if (!exists)
        QCOMPARE(prompt.title, QStringLiteral("Create File"));
}

// The waiting file holds plain text and would be typed as such by its contents, so
// application/octet-stream can only come from a name that says nothing. The other file holds no
// picture, so its BMP type must come from the extension.
void TestSaveDialog::typesComeFromNamesAlone()
{
    // Without an extension, only its contents could tell this file's type.
    WaitingFile waiting(m_dir->filePath(QStringLiteral("waiting")));
    if (!waiting.isValid())
        QSKIP("this file system gives no leases (fcntl F_SETLEASE), so no file can be made to wait");
    QFile picture(m_dir->filePath(QStringLiteral("picture.BMP")));
    QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write("not really a picture") > 0);
    picture.close();

    TSaveDialog dialog = makeDialog();
    dialog.Filter = QStringLiteral("Все файлы|*");
    QString waitingType;
    QString pictureType;
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        // A failing check returns from this function at once; the guard closes the dialog even
        // then, or Execute() would go on waiting.
        const auto close = qScopeGuard([w] { static_cast<QFileDialog *>(w)->reject(); });
        auto *model = w->findChild<QFileSystemModel *>();
        const QModelIndex waitingEntry = model->index(m_dir->filePath(QStringLiteral("waiting")));
        const QModelIndex pictureEntry = model->index(picture.fileName());
        // The folder is read in the background; wait for both types.
        QTRY_VERIFY_WITH_TIMEOUT(!model->type(waitingEntry).isEmpty() && !model->type(pictureEntry).isEmpty(), 5000);
        waitingType = model->type(waitingEntry);
        pictureType = model->type(pictureEntry);
    });
    QVERIFY(!dialog.Execute(nullptr));
    QVERIFY(!waiting.wasOpened());
    const QMimeDatabase types;
    QCOMPARE(pictureType, types.mimeTypeForName(QStringLiteral("image/bmp")).comment());
    QCOMPARE(waitingType, types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
}

void TestSaveDialog::columnsShownInFull_data()
{
    QTest::addColumn<bool>("sizable");
    QTest::newRow("fixed size") << false;
    QTest::newRow("sizable, at its first size") << true;
}

// Every column but the first must be at least as wide as its contents ask for, the first must be
// the widest, and together they must fit without scrolling sideways. The name itself may be cut.
void TestSaveDialog::columnsShownInFull()
{
    QFETCH(bool, sizable);
    QFile picture(m_dir->filePath(QStringLiteral("a picture with a long name.BMP")));
    QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write(QByteArray(714806, 'x')) > 0);
    picture.close();
    TSaveDialog dialog = makeDialog();
    // Replaces the options of makeDialog(), which include ofEnableSizing, so that only the sizable
    // row has that flag.
    dialog.Options = TSaveDialog::ofOverwritePrompt | TSaveDialog::ofCreatePrompt;
    if (sizable)
        dialog.Options |= TSaveDialog::ofEnableSizing;
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        const auto close = qScopeGuard([w] { static_cast<QFileDialog *>(w)->reject(); });
        auto *tree = w->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(tree && tree->isVisible());
        // sizeHintForColumn() is public in QAbstractItemView but protected in QTreeView, so it is
        // called through the base class.
        const QAbstractItemView *view = tree;
        auto *model = w->findChild<QFileSystemModel *>();
        const QModelIndex entry = model->index(picture.fileName());
        QTRY_VERIFY_WITH_TIMEOUT(!model->type(entry).isEmpty(), 5000);
        // The type has only just arrived; events still queued are handled before the column widths
        // are measured.
        QCoreApplication::processEvents();
        const QHeaderView *header = tree->header();
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            total += header->sectionSize(column);
            if (column > 0) {
                QVERIFY2(header->sectionSize(column) >= view->sizeHintForColumn(column),
                         qPrintable(QStringLiteral("column %1 is cut").arg(column)));
                QVERIFY(header->sectionSize(0) > header->sectionSize(column));
            }
        }
        QVERIFY(total <= view->viewport()->width());
    });
    dialog.Execute(nullptr);
}

QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
