#pragma once

#include <QByteArray>
#include <QString>

// The advisory lock that every process and thread of the user takes on a
// folder before it changes what the folder holds together with others: a
// flock on the folder itself, which unlike the files in it is never
// replaced. Held while the object lives; holders nest within a thread, so
// that several changes can go in as one. Taking it waits at most MaxWaitMs
// for another holder to let go, and a wait given up leaves nothing behind.
class FolderLock {
public:
    enum class State {
        Held,
        // The folder cannot be opened (missing, or not ours to read).
        Unavailable,
        // Another holder kept it for longer than MaxWaitMs.
        HeldElsewhere,
    };

    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    State state() const { return m_state; }

    static constexpr int MaxWaitMs = 5000;

private:
    QByteArray m_folder;
    State m_state;
};
