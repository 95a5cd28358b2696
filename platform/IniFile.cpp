#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/IntegerText.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView raw, const QString &name)
{
    return QString::fromUtf8(raw).compare(name, Qt::CaseInsensitive) == 0;
}

// One line of the file: [begin, contentEnd) without its line end, which runs to end.
struct Line {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
};

// The file's lines, with what each of them means for the lookup of one key.
class IniText {
public:
    explicit IniText(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        qsizetype pos = m_bytes.startsWith(Utf8Bom) ? Utf8Bom.size() : 0;
        while (pos < m_bytes.size()) {
            qsizetype newline = m_bytes.indexOf('\n', pos);
            const qsizetype end = newline < 0 ? m_bytes.size() : newline + 1;
            qsizetype contentEnd = newline < 0 ? m_bytes.size() : newline;
            if (contentEnd > pos && m_bytes[contentEnd - 1] == '\r')
                --contentEnd;
            m_lines.push_back({pos, contentEnd, end});
            pos = end;
        }
    }

    const QByteArray &bytes() const { return m_bytes; }

    QByteArrayView content(const Line &line) const
    {
        return QByteArrayView(m_bytes).sliced(line.begin, line.contentEnd - line.begin);
    }

    static std::optional<QByteArrayView> sectionName(QByteArrayView content)
    {
        content = trimmed(content);
        if (!content.startsWith('['))
            return std::nullopt;
        const qsizetype close = content.indexOf(']');
        return trimmed(content.sliced(1, (close < 0 ? content.size() : close) - 1));
    }

    // The key part of a "key=value" line, unless the line is a comment.
    static std::optional<QByteArrayView> keyName(QByteArrayView content)
    {
        const QByteArrayView t = trimmed(content);
        if (t.startsWith(';') || t.startsWith('#'))
            return std::nullopt;
        const qsizetype eq = content.indexOf('=');
        if (eq < 0)
            return std::nullopt;
        return trimmed(content.first(eq));
    }

    struct Match {
        qsizetype sectionLine = -1; // first line of the first matching section
        qsizetype lastLine = -1;    // last non-blank line of that section
        qsizetype keyLine = -1;     // first matching key within it
    };

    Match find(const QString &section, const QString &key) const
    {
        Match m;
        bool inSection = false;
        for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
            const QByteArrayView c = content(m_lines[size_t(i)]);
            if (const auto name = sectionName(c)) {
                if (inSection)
                    break;
                if (sameName(*name, section)) {
                    inSection = true;
                    m.sectionLine = m.lastLine = i;
                }
                continue;
            }
            if (!inSection)
                continue;
            if (!trimmed(c).isEmpty())
                m.lastLine = i;
            if (const auto name = keyName(c); name && sameName(*name, key)) {
                m.keyLine = i;
                break;
            }
        }
        return m;
    }

    const Line &line(qsizetype i) const { return m_lines[size_t(i)]; }

    // The line end to use for new lines: the file's own (LF or CRLF), LF for
    // a file without any line feed.
    QByteArray lineEnd() const
    {
        for (const Line &l : m_lines) {
            if (m_bytes[l.end - 1] == '\n')
                return m_bytes.mid(l.contentEnd, l.end - l.contentEnd);
        }
        return "\n";
    }

private:
    QByteArray m_bytes;
    std::vector<Line> m_lines;
};

// What must come before a line added at `pos` so that it starts a line of its
// own: nothing at the start or after a line feed; after the file's last line
// ending in a lone CR, which the reader already takes as that line's end, a
// line feed that makes it CRLF; otherwise the file's line end.
QByteArray breakBefore(QByteArrayView bytes, qsizetype pos, const QByteArray &eol)
{
    if (pos == 0 || bytes[pos - 1] == '\n')
        return QByteArray();
    return bytes[pos - 1] == '\r' ? QByteArray("\n") : eol;
}

// The file's bytes; an absent file is empty. A file that exists but cannot be
// read gives nothing, so that a write does not replace what it cannot see;
// so does anything that is not a regular file (a folder, or a named pipe,
// whose opening would wait for a writer forever).
std::optional<QByteArray> readBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return QByteArray();
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// How long a writer waits for another process to let go of the lock.
constexpr int LockWaitMs = 5000;

struct HeldLock {
    int fd = -1;
    int holders = 0;
};

// The folder locks this process holds, by folder.
std::map<QByteArray, HeldLock> &heldLocks()
{
    static std::map<QByteArray, HeldLock> locks;
    return locks;
}

// A wait for the folder lock, shared by the writer and the thread that waits.
struct LockWait {
    std::mutex mutex;
    std::condition_variable ended;
    int fd = -1;
    bool done = false;
    bool locked = false;
    bool givenUp = false;
};

// Takes the lock on fd, or closes fd and gives -1. It waits in the system's
// queue of waiters, which wakes a waiter the moment the lock is let go: a
// writer that slept between tries would miss the short gaps between another
// writer's writes and could go without for good. The wait runs in a thread of
// its own so that it can be given up after LockWaitMs; the thread then keeps
// fd, and lets go of the lock as soon as it gets it.
int waitForLock(int fd)
{
    const auto wait = std::make_shared<LockWait>();
    wait->fd = fd;
    try {
        std::thread([wait] {
            int result;
            while ((result = flock(wait->fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const std::lock_guard guard(wait->mutex);
            wait->done = true;
            wait->locked = result == 0;
            if (wait->givenUp)
                close(wait->fd);
            wait->ended.notify_one();
        }).detach();
    } catch (const std::system_error &) {
        close(fd);
        return -1;
    }
    std::unique_lock guard(wait->mutex);
    if (!wait->ended.wait_for(guard, std::chrono::milliseconds(LockWaitMs), [&wait] { return wait->done; })) {
        wait->givenUp = true;
        return -1;
    }
    if (!wait->locked) {
        close(fd);
        return -1;
    }
    return fd;
}

int lockFolder(const QByteArray &folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (errno == EWOULDBLOCK)
        return waitForLock(fd);
    close(fd);
    return -1;
}

} // namespace

TIniFile::WriteLock::WriteLock(const QString &fileName)
    : m_folder(QFile::encodeName(QFileInfo(fileName).absolutePath()))
{
    HeldLock &held = heldLocks()[m_folder];
    if (held.holders == 0 && (held.fd = lockFolder(m_folder)) < 0) {
        heldLocks().erase(m_folder);
        throw EIniFileException::UnableToWrite(fileName);
    }
    ++held.holders;
}

TIniFile::WriteLock::~WriteLock()
{
    const auto held = heldLocks().find(m_folder);
    if (--held->second.holders == 0) {
        close(held->second.fd); // lets go of the lock
        heldLocks().erase(held);
    }
}

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const IniText text(readBytes(m_fileName).value_or(QByteArray()));
    const IniText::Match m = text.find(section, key);
    if (m.keyLine < 0)
        return defaultValue;
    const QByteArrayView c = text.content(text.line(m.keyLine));
    const QString value = QString::fromUtf8(trimmed(c.sliced(c.indexOf('=') + 1)));
    return value.left(MaxValueLength);
}

qint32 TIniFile::ReadInteger(const QString &section, const QString &key, qint32 defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    return TryStrToInt(text).value_or(defaultValue);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(u'\n') || value.contains(u'\r')) {
        throw EIniFileException(
            QCoreApplication::translate("Exception", "Unable to write to %1: the value of \"%2\" holds a line break")
                .arg(m_fileName, key));
    }
    const WriteLock lock(m_fileName);
    const std::optional<QByteArray> old = readBytes(m_fileName);
    if (!old)
        throw EIniFileException::UnableToWrite(m_fileName);
    const IniText text(*old);
    const IniText::Match m = text.find(section, key);
    const QByteArray eol = text.lineEnd();
    const QByteArray newValue = value.toUtf8();
    QByteArray out = text.bytes();

    if (m.keyLine >= 0) {
        const Line &l = text.line(m.keyLine);
        qsizetype valueStart = text.bytes().indexOf('=', l.begin) + 1;
        while (valueStart < l.contentEnd && isBlank(text.bytes()[valueStart]))
            ++valueStart;
        out.replace(valueStart, l.contentEnd - valueStart, newValue);
    } else {
        const QByteArray entry = key.toUtf8() + '=' + newValue + eol;
        if (m.sectionLine >= 0) {
            const Line &last = text.line(m.lastLine);
            out.insert(last.end, breakBefore(out, last.end, eol) + entry);
        } else {
            out += breakBefore(out, out.size(), eol) + '[' + section.toUtf8() + ']' + eol + entry;
        }
    }

    AtomicFile file(m_fileName);
    if (!file.open() || !file.write(out.constData(), out.size()) || !file.commit())
        throw EIniFileException::UnableToWrite(m_fileName);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}
