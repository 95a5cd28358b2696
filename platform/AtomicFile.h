#pragma once

#include <QSaveFile>

// Writes a file through a temporary file in the same folder that replaces the
// target only once everything is on disk, so a failure leaves the old file
// whole and no partial file behind. Every write goes straight to the system
// (no buffer whose last block could fail unseen) and is checked.
class AtomicFile {
public:
    explicit AtomicFile(const QString &fileName);
    ~AtomicFile();

    // Creates the temporary file; false when the folder does not allow it.
    bool open();
    // Writes the whole block; false on any short or failed write.
    bool write(const char *data, qint64 size);
    // Syncs and renames over the target; false when that fails.
    bool commit();

private:
    QSaveFile m_file;
};
