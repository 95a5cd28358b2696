#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;

// Answers a modal window from inside its modal loop: once the active modal
// widget passes `match`, `answer` runs on it. When none turns up within a few
// seconds while one is open, whatever modal window is open is closed and
// the test fails, so a wrong window never hangs the run.
void WhenModal(std::function<bool(QWidget *)> match, std::function<void(QWidget *)> answer);

// Matches a modal widget of class T (and, if given, with this window title).
template <typename T>
std::function<bool(QWidget *)> ModalOf(const QString &title = QString())
{
    return [title](QWidget *w) { return dynamic_cast<T *>(w) && (title.isNull() || w->windowTitle() == title); };
}

// Stops every answer still waiting, so none outlives the test that set it.
void CancelPendingAnswers();

// The push button of w whose text is `text`, or null.
QAbstractButton *ButtonWithText(QWidget *w, const QString &text);

// What a modal message box showed, filled in when it is answered.
struct SeenMessage {
    bool shown = false;
    QString title;
    QString text;
    int icon = -1;
    QStringList buttons;
};

// Answers the next modal message box by clicking the button with the given
// text, recording what it showed in `seen`.
void AnswerMessageBox(SeenMessage &seen, const QString &buttonText = QStringLiteral("OK"));
// The same, answering by pressing `key` in the box.
void AnswerMessageBoxWithKey(SeenMessage &seen, Qt::Key key);

// Answers every modal message box titled `title` with its first button,
// recording each in `seen`, until CancelPendingAnswers.
void AnswerEveryMessageBox(QList<SeenMessage> &seen, const QString &title);

// Types `name` into the next file dialog and presses Enter in the name field.
void AnswerFileDialog(const QString &name);
