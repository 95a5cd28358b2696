#include "platform/AtomicFile.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// The temporary file may stay nameless until the commit (O_TMPFILE), so a
// name that cannot be taken (longer than its folder allows, or a folder's)
// would only fail there, after all the writing; it is refused when opening.
bool canTakeName(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return false;
    const long maxName = pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    return maxName < 0 || QFile::encodeName(info.fileName()).size() <= maxName;
}

} // namespace

AtomicFile::AtomicFile(const QString &fileName) : m_file(fileName) {}

// An uncommitted temporary file is removed by QSaveFile.
AtomicFile::~AtomicFile() = default;

bool AtomicFile::open()
{
    return canTakeName(m_file.fileName()) && m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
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
