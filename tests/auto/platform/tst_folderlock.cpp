#include "platform/FolderLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

// The lock on a folder between the threads of one process: the processes'
// side is the settings writers' (tst_fillstore).
class TestFolderLock : public QObject {
    Q_OBJECT

private slots:
    void nestsWithinAThread();
    void anotherThreadTakesItOnceLetGo();
    void anotherThreadGivesUpAfterTheWait();
    void missingFolder();
};

void TestFolderLock::nestsWithinAThread()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QElapsedTimer taken;
    taken.start();
    const FolderLock outer(folder.path());
    const FolderLock inner(folder.path());
    QCOMPARE(outer.state(), FolderLock::State::Held);
    QCOMPARE(inner.state(), FolderLock::State::Held);
    QVERIFY2(taken.elapsed() < FolderLock::MaxWaitMs / 2, qPrintable(QString::number(taken.elapsed())));
}

// A waiting thread has the lock the moment the holder lets go, not at the
// end of its wait.
void TestFolderLock::anotherThreadTakesItOnceLetGo()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::optional<FolderLock> held(std::in_place, folder.path());
    std::atomic<bool> waiting = false;
    FolderLock::State state = FolderLock::State::Unavailable;
    QElapsedTimer sinceLetGo;
    qint64 waitedAfterLetGo = -1;
    std::thread waiter([&] {
        waiting = true;
        const FolderLock lock(folder.path());
        state = lock.state();
        waitedAfterLetGo = sinceLetGo.elapsed();
    });
    QTRY_VERIFY(waiting);
    QTest::qWait(200);
    sinceLetGo.start();
    held.reset();
    waiter.join();
    QCOMPARE(state, FolderLock::State::Held);
    QVERIFY2(waitedAfterLetGo < FolderLock::MaxWaitMs / 2, qPrintable(QString::number(waitedAfterLetGo)));
}

void TestFolderLock::anotherThreadGivesUpAfterTheWait()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const FolderLock held(folder.path());
    const auto entriesOf = [](const char *path) {
        return QDir(QString::fromLatin1(path)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    };
    const qsizetype files = entriesOf("/proc/self/fd");
    FolderLock::State state = FolderLock::State::Held;
    QElapsedTimer waited;
    waited.start();
    std::thread([&] { state = FolderLock(folder.path()).state(); }).join();
    QCOMPARE(state, FolderLock::State::HeldElsewhere);
    QVERIFY2(waited.elapsed() >= FolderLock::MaxWaitMs - 100, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(entriesOf("/proc/self/fd"), files);
}

void TestFolderLock::missingFolder()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(FolderLock(folder.filePath(QStringLiteral("missing"))).state(), FolderLock::State::Unavailable);
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
