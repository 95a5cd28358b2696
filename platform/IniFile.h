#pragma once

#include "platform/FolderLock.h"

#include <QString>

// One INI file, read afresh for every read and rewritten atomically for every
// write; nothing is cached.
//
// Reading: the file is UTF-8 (a leading byte-order mark is skipped) with LF or
// CRLF line ends. A line "[name]" opens a section; "key=value" sets a key;
// blanks and tabs around names and values are dropped; lines starting with ';'
// or '#' and lines without '=' are ignored. Names compare without regard to
// case, and the first section and the first key of a name win. A value is
// cut after 2047 characters. A missing or unreadable file reads as empty, and
// so does a file larger than MaxFileBytes, which no settings file reaches:
// reading one costs bounded time and memory, and writing to it fails.
//
// Writing replaces the value of the first matching key in place, or adds the
// key at the end of the first matching section, or adds the section at the
// end of the file. Every other byte of the file stays as it was. Each write
// holds the file's write lock from its read to its replace, so that writers
// in other processes never lose each other's keys.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    // The lock that every writer of an INI file holds while it reads, edits
    // and replaces it: the FolderLock of the folder of the file that is
    // really replaced (a symlink's target). Held while this object lives, so
    // that several writes can go in as one. Fails with "Unable to write to
    // <file>" when the folder cannot be locked, and saying the file is
    // locked, and where, when another holder keeps it too long.
    class WriteLock {
    public:
        explicit WriteLock(const QString &fileName);
        WriteLock(const WriteLock &) = delete;
        WriteLock &operator=(const WriteLock &) = delete;

    private:
        QString m_folder;
        FolderLock m_lock;
    };

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The value read by the integer-text rule; defaultValue when the key is
    // absent, empty or not a number.
    qint32 ReadInteger(const QString &section, const QString &key, qint32 defaultValue) const;

    // Fails with "Unable to write to <file>"; a value holding a line break is
    // refused the same way, since it would spill into further lines.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint32 value);

    static constexpr qsizetype MaxValueLength = 2047;
    static constexpr qsizetype MaxFileBytes = 1024 * 1024;

private:
    QString m_fileName;
};
