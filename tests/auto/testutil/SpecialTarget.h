#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <future>

// What can stand where a save writes, besides a regular file or a folder.
enum class SpecialFile {
    NamedPipe,         // read by another thread while the save writes
    NamedPipeNoReader, // nobody ever opens it for reading
    NamedPipeLink,     // a symlink to a named pipe that is read
    NullDevice,
    NullDeviceLink,    // a symlink to the null device
    FullDevice,        // every write fails as on a full disk
    Socket,            // a Unix socket's file, bound and kept open
    BlockDevice,       // a block device node
};

// A special file of the given kind made at fileName (a symlink kind makes
// the link there and what it points at beside it, named fileName + "-node").
//
// Device nodes are made by this test where it may (as root), with the
// system's device numbers, so that a save that wrongly replaced the node
// would replace the test's own instead of the system's /dev/null. Where it
// may not, the name is a symlink to the system's device, which a save without
// those rights cannot replace either. The block device has no driver behind
// it, so nothing could ever be written to a real disk through it.
class SpecialTarget {
public:
    SpecialTarget(SpecialFile kind, const QString &fileName);
    // Lets a reader that is still waiting go, and closes the socket.
    ~SpecialTarget();
    SpecialTarget(const SpecialTarget &) = delete;
    SpecialTarget &operator=(const SpecialTarget &) = delete;

    // Empty when made; otherwise what went wrong.
    QString error() const { return m_error; }
    // Why this kind cannot be made here (for QSKIP), or empty.
    QString skipReason() const { return m_skipReason; }

    // The bytes the pipe's reader took out, once the writer has closed the
    // pipe. Call after the save has ended: a writer that never opened the
    // pipe leaves the reader waiting, which is given up after a few seconds.
    QByteArray received();

private:
    void releaseReader();

    QByteArray m_pipe; // the named pipe, when the kind has a reader
    int m_pipeHandle = -1;
    std::future<QByteArray> m_reader;
    int m_socket = -1;
    QString m_error;
    QString m_skipReason;
};

// The folder's entries with their kinds, sorted, as "name (kind)" with the
// kind one of file, folder, symlink, named pipe, character device, block
// device, socket: a save may neither add an entry nor change a kind.
QStringList TypedEntries(const QString &folder);
