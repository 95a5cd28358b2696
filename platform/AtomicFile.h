#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Writes a file so that it is either left as it was or replaced whole. The
// bytes go to a new file in the target's folder (nameless until the end where
// the system allows it); the commit flushes it to the disk, renames it over
// the target and flushes the folder, so that the new name survives a crash
// too. Any failure before the rename leaves the old file whole and no file of
// ours behind. Every write goes straight to the system and is checked.
//
// A target that exists as a named pipe or a character device (after
// following symlinks) gets the bytes directly, as from any other program;
// nothing is renamed over it. A folder, a block device or a socket cannot be
// a target. A symlink to a regular file keeps pointing at it: the file it
// points at is replaced.
//
// A temporary file left by a process that was killed between naming it and
// the rename is recognised by its name and removed by the next write of the
// same target.
//
// An existing regular file that we may not write fails the open, though
// its folder would let a new file take its place. The new file keeps the
// old one's owner, group and permissions. An existing regular file that we
// may write, in a folder where we may not create files, or whose owner or
// group we may not give to a new file (another user's, unless we are root),
// is written in place (emptied, written, flushed), as any other program would
// write it: the one case where a failure part way leaves the file cut short.
// A folder that refuses the new file for any other reason fails the open.
//
// A relative name stays relative to the current folder; so does the
// temporary file, beside the target whatever the current folder's path.
//
// Leftover temporary files are found by listing the folder: in a folder
// that can be written but not listed they stay.
class AtomicFile {
public:
    explicit AtomicFile(const QString &fileName);

    // The file a write of fileName replaces: the file a symlink points at,
    // or fileName itself while it does not exist.
    static QString ReplacedPath(const QString &fileName);
    // Without a successful commit, removes the temporary file.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file, or opens a pipe or device target; false
    // when the target or its folder does not allow it.
    bool open();
    // Why the last open failed: the system's error number (errno), 0 when
    // it did not fail or the system gave none.
    int openError() const { return m_openError; }
    // Writes the whole block; false on any short or failed write, after
    // which the commit fails too. Of a temporary file, the system starts
    // writing each finished megabyte to the disk while the next is made.
    bool write(const char *data, qint64 size);
    // Flushes and renames over the target; false when any step fails.
    bool commit();

private:
    bool openTarget();
    bool openDirect();
    bool openTemporary(const struct stat *target);
    bool takeOwnerOf(const struct stat &target);
    bool openInPlace();
    bool nameTemporary();
    void startWriteBack();
    void discard();

    QByteArray m_target;
    QByteArray m_temporary; // the temporary file's name, once it has one
    int m_fd = -1;
    bool m_direct = false;
    bool m_inPlace = false;
    bool m_failed = false;
    int m_openError = 0;
    qint64 m_written = 0;           // bytes written so far
    qint64 m_writeBackStarted = 0;  // bytes the system was asked to write back
};
