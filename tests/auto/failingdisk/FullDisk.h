#pragma once

#include <QString>

#include <sys/resource.h>

// A folder on a disk that takes only a few more bytes. Where the machine
// allows it, a small tmpfs is mounted over the folder and filled up; otherwise
// this process gets a file-size limit, so that a write past it fails the way
// a full disk fails it (the limit holds from fill() until destruction).
class FullDisk {
public:
    explicit FullDisk(QString folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Call after writing the files that are already there: from now on a
    // file grows by at most about `room` bytes (a tmpfs counts whole pages).
    // False when neither way is available.
    bool fill(qint64 room);

    bool isMounted() const { return m_mounted; }
    // The filler file that uses the disk up, when there is one.
    static QString fillerName() { return QStringLiteral("filler"); }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_previousLimit{};
    void (*m_previousHandler)(int) = nullptr;
};
