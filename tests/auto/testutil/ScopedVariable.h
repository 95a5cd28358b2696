#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Sets an environment variable, or unsets it for Unset, until the end of the
// scope, when its old value or absence comes back.
class ScopedVariable {
public:
    // Stands for an unset variable, also in test tables.
    static inline const QString Unset = QStringLiteral("<unset>");

    ScopedVariable(const char *name, const QString &value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value == Unset ? std::nullopt : std::optional(value.toLocal8Bit()));
    }
    ~ScopedVariable() { set(m_old); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_old;
};
