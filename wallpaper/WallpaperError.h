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

// Each problem's sentence, its %1, %2 the problem's details in order: in
// English, as corvel-render says it (translated as the module's other
// words), and in the program's own Russian, which its window says in every
// language, as its captions.
struct WallpaperProblemWords {
    WallpaperProblem Problem;
    const char *English;
    const char *Russian;
};

inline constexpr WallpaperProblemWords WallpaperProblemTable[] = {
    {WallpaperProblem::Failed, "%1", "Не удалось сделать рисунок обоями рабочего стола: %1"},
    {WallpaperProblem::Refused,
     QT_TRANSLATE_NOOP("WallpaperTexts",
                       "the desktop refused, and it keeps refusing every program until allowed again: %1"),
     "Рабочий стол запретил программам менять обои и будет запрещать и дальше. Чтобы разрешить снова, удалите его "
     "ответ из хранилища разрешений (таблица wallpaper, запись wallpaper):\n%1"},
    {WallpaperProblem::NoAnswer,
     QT_TRANSLATE_NOOP("WallpaperTexts",
                       "the desktop gave no answer within %1 seconds; its dialog, if still open, no longer counts: an "
                       "answer given there now changes nothing"),
     "Рабочий стол не ответил за %1 с, обои не изменены. Если его окно с вопросом ещё открыто, ответ в нём уже "
     "ничего не изменит."},
    {WallpaperProblem::UnknownDesktop,
     QT_TRANSLATE_NOOP("WallpaperTexts", "the desktop %1 offers no way that Corvel knows (tried: %2)"),
     "Программа не умеет менять обои на рабочем столе %1. Испробовано: %2"},
    {WallpaperProblem::Covered,
     QT_TRANSLATE_NOOP("WallpaperTexts",
                       "the window %1 covers the screen as the desktop, so a root window background would not show"),
     "Экран закрыт окном рабочего стола %1: фон корневого окна X под ним не виден, поэтому обои не изменены."},
    {WallpaperProblem::SizeNeeded,
     QT_TRANSLATE_NOOP("WallpaperTexts",
                       "no X display, sway or Wayland compositor tells the screen's size here; give it with --size "
                       "WxH"),
     "Размер экрана не удалось узнать."},
};

// The problem's sentence from the table, `russian` or English, with its
// details filled in.
inline QString WallpaperProblemSentence(WallpaperProblem problem, const QStringList &details, bool russian)
{
    for (const WallpaperProblemWords &words : WallpaperProblemTable) {
        if (words.Problem != problem)
            continue;
        const QString sentence = russian ? QString::fromUtf8(words.Russian) : WallpaperTexts::tr(words.English);
        switch (details.size()) {
        case 0:
            return sentence;
        case 1:
            return sentence.arg(details[0]);
        default:
            return sentence.arg(details[0], details[1]);
        }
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
    // What the program's window says of it, in the program's own words.
    QString ProgramText() const { return WallpaperProblemSentence(m_problem, m_details, true); }

private:
    WallpaperProblem m_problem = WallpaperProblem::Failed;
    QStringList m_details;
};

inline EWallpaperError::EWallpaperError(const QString &why)
    : EWallpaperError(WallpaperProblem::Failed, {why})
{
}

inline EWallpaperError::EWallpaperError(WallpaperProblem problem, const QStringList &details)
    : Exception(WallpaperProblemSentence(problem, details, false)), m_problem(problem), m_details(details)
{
}

inline EWallpaperError::EWallpaperError(const QString &prefix, const EWallpaperError &error)
    : Exception(prefix + error.Message()), m_problem(error.m_problem), m_details(error.m_details)
{
}
