#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <exception>

// Every failure of the platform layer and of the program is one of these. The
// message is the text the user sees in the error box, in the user's language
// where the application has a translation of it installed.
class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is neither a colour name nor an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;

    // A text longer than fits a message is shown by its start, with how long it was.
    static constexpr qsizetype MaxShownText = 64;

    static EConvertError NotAnInteger(const QString &text)
    {
        if (text.size() <= MaxShownText)
            return EConvertError(
                QCoreApplication::translate("Exception", "'%1' is not a valid integer value").arg(text));
        return EConvertError(
            QCoreApplication::translate("Exception",
                                        "'%1…' is not a valid integer value (cut to the first %2 of %3 characters)")
                .arg(ShownStart(text))
                .arg(MaxShownText)
                .arg(text.size()));
    }

    // The start of a long text that is shown, never ending in half a character.
    static QString ShownStart(const QString &text)
    {
        const qsizetype end = text.at(MaxShownText - 1).isHighSurrogate() ? MaxShownText - 1 : MaxShownText;
        return text.left(end);
    }
};

// Division of a non-zero value by zero.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception(QCoreApplication::translate("Exception", "Floating point division by zero")) {}
};

// 0 / 0 and other undefined arithmetic.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception(QCoreApplication::translate("Exception", "Invalid floating point operation")) {}
};

// The settings file could not be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
    static EIniFileException UnableToWrite(const QString &fileName)
    {
        return EIniFileException(QCoreApplication::translate("Exception", "Unable to write to %1").arg(fileName));
    }
    // Another program held the settings' write lock, taken on folder, for
    // longer than a writer waits.
    static EIniFileException Locked(const QString &fileName, const QString &folder)
    {
        return EIniFileException(
            QCoreApplication::translate("Exception", "Unable to write to %1: the settings file is locked by another "
                                                     "program (its lock is on the folder %2)")
                .arg(fileName, folder));
    }
};

// A picture file could not be created. The message names the file; the
// system's reason, when it gave one, is kept beside it.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString &fileName, int systemError = 0)
        : Exception(QCoreApplication::translate("Exception", "Cannot create file %1").arg(fileName)),
          m_systemError(systemError) {}
    // The system's words for why (errno's text), empty when it gave none.
    QString Reason() const { return m_systemError ? qt_error_string(m_systemError) : QString(); }

private:
    int m_systemError;
};

// Writing a picture file failed part way.
class EWriteError : public Exception {
public:
    EWriteError() : Exception(QCoreApplication::translate("Exception", "Stream write error")) {}
};

// Memory could not be allocated: for a picture's pixels, or for anything.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(QCoreApplication::translate("Exception", "Out of memory")) {}
    EOutOfMemory(int width, int height)
        : Exception(QCoreApplication::translate("Exception", "Not enough memory for a %1x%2 picture")
                        .arg(width)
                        .arg(height)) {}
};
