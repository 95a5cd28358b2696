#pragma once

#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QStringList>

// The module's words for what went wrong, in the user's language where the
// application installed a translation of them: the program does,
// corvel-render keeps them English.
struct WallpaperTexts {
    Q_DECLARE_TR_FUNCTIONS(WallpaperTexts)
};

// What kept the desktop background from being set, for a caller that words
// it in its own language.
enum class WallpaperProblem {
    // A step failed; Details: why (WallpaperTexts).
    Failed,
    // The desktop refused and keeps refusing; Details: the command that
    // allows it again.
    Refused,
    // The desktop left the request unanswered; Details: the seconds waited.
    NoAnswer,
    // No way to set it on this desktop; Details: the desktop, what was tried.
    UnknownDesktop,
    // A desktop window covers the root window; Details: that window.
    Covered,
    // The screen's size is unknown without X; Details: none.
    SizeNeeded,
};

// The English words for a problem, as corvel-render says it.
inline QString WallpaperProblemText(WallpaperProblem problem, const QStringList &details)
{
    switch (problem) {
    case WallpaperProblem::Failed:
        return details.value(0);
    case WallpaperProblem::Refused:
        return QStringLiteral("the desktop refused, and it keeps refusing every program until allowed again: %1")
            .arg(details.value(0));
    case WallpaperProblem::NoAnswer:
        return QStringLiteral("the desktop gave no answer within %1 seconds; its dialog, if still open, no longer "
                              "counts: an answer given there now changes nothing")
            .arg(details.value(0));
    case WallpaperProblem::UnknownDesktop:
        return QStringLiteral("the desktop %1 offers no way that Corvel knows (tried: %2)")
            .arg(details.value(0), details.value(1));
    case WallpaperProblem::Covered:
        return QStringLiteral("the window %1 covers the screen as the desktop, so a root window background would not "
                              "show")
            .arg(details.value(0));
    case WallpaperProblem::SizeNeeded:
        return QStringLiteral("no X display, sway or Wayland compositor tells the screen's size here; give it with "
                              "--size WxH");
    }
    return details.value(0);
}

// The desktop background could not be set, or a screen's size could not be
// found out; the message says which step failed and why.
class EWallpaperError : public Exception {
public:
    explicit EWallpaperError(const QString &why);
    EWallpaperError(WallpaperProblem problem, const QStringList &details);
    // The same problem told with `prefix` before it.
    EWallpaperError(const QString &prefix, const EWallpaperError &error);

    WallpaperProblem Problem() const { return m_problem; }
    const QStringList &Details() const { return m_details; }

private:
    WallpaperProblem m_problem = WallpaperProblem::Failed;
    QStringList m_details;
};

inline EWallpaperError::EWallpaperError(const QString &why)
    : EWallpaperError(WallpaperProblem::Failed, {why})
{
}

inline EWallpaperError::EWallpaperError(WallpaperProblem problem, const QStringList &details)
    : Exception(WallpaperProblemText(problem, details)), m_problem(problem), m_details(details)
{
}

inline EWallpaperError::EWallpaperError(const QString &prefix, const EWallpaperError &error)
    : Exception(prefix + error.Message()), m_problem(error.m_problem), m_details(error.m_details)
{
}
