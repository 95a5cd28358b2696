#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include <sys/resource.h>

// A file-size limit: a write that would grow a file past the limit fails with
// EFBIG, the way a full disk fails it, instead of ending the process with
// SIGXFSZ.
class FileSizeLimit {
public:
    // Limits this process while the object lives; the previous limit and the
    // previous handling of SIGXFSZ come back afterwards.
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set.
    bool isSet() const { return m_set; }

    // Limits the calling process for the rest of its life; for a child
    // process between fork and exec (QProcess::setChildProcessModifier), as
    // it allocates nothing and makes only system calls. False when the limit
    // could not be set.
    static bool apply(qint64 bytes);

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_set = false;
};

// A folder on a disk that takes only a few more bytes. Where the machine
// allows it, a small tmpfs is mounted over the folder and filled up; otherwise
// this process gets a FileSizeLimit (which holds from fill() until
// destruction).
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
    std::optional<FileSizeLimit> m_limit;
};
