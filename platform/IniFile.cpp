#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/IntegerText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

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

// How much more of a settings file is read at a time past its stated size.
constexpr qint64 ReadStep = 64 * 1024;

// The file's bytes; an absent file is empty. A file that exists but cannot be
// read gives nothing, so that a write does not replace what it cannot see;
// so does anything that is not a regular file (a folder, or a named pipe,
// whose opening would wait for a writer forever), and a file larger than any
// settings file grows, whose reading would cost unbounded time and memory.
std::optional<QByteArray> readBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return QByteArray();
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > TIniFile::MaxFileBytes)
        return std::nullopt;
    // Read until its end or a byte past the bound: the file may hold more
    // than it said, having grown since or not knowing its size. Each step asks
    // for what is likely there, never for the bound's worth of memory.
    // A read that gives less than it asked for has met the end.
    QByteArray bytes;
    for (qint64 step = file.size() + 1;; step = ReadStep) {
        const qint64 asked = std::min(step, TIniFile::MaxFileBytes + 1 - bytes.size());
        const QByteArray part = file.read(asked);
        bytes += part;
        if (bytes.size() > TIniFile::MaxFileBytes)
            return std::nullopt;
        if (part.size() < asked)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

TIniFile::WriteLock::WriteLock(const QString &fileName)
    : m_folder(QFileInfo(AtomicFile::ReplacedPath(fileName)).absolutePath()), m_lock(m_folder)
{
    switch (m_lock.state()) {
    case FolderLock::State::Held:
        return;
    case FolderLock::State::HeldElsewhere:
        throw EIniFileException::Locked(fileName, m_folder);
    case FolderLock::State::Unavailable:
        break;
    }
    throw EIniFileException::UnableToWrite(fileName);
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
