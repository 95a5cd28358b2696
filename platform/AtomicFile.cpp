#include "AtomicFile.h"

AtomicFile::AtomicFile(const QString &fileName) : m_file(fileName) {}

// An uncommitted temporary file is removed by QSaveFile.
AtomicFile::~AtomicFile() = default;

bool AtomicFile::open()
{
    return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool AtomicFile::write(const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = m_file.write(data, size);
        if (written <= 0) {
            m_file.cancelWriting();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool AtomicFile::commit()
{
    return m_file.commit();
}
