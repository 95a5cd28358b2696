#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

class QWidget;

// The application object: its title, message dispatch and the one error box.
class TApplication : public QApplication {
    Q_OBJECT

public:
    // System colours show as in the live application palette while it lives,
    // and Qt's own texts and the program's English ones in the user's
    // language.
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Task-bar text, and the caption of every error box and message box.
    static QString Title();
    static void SetTitle(const QString &title);

    // The program's main window: every message box and error box belongs to
    // it (or to the modal dialog open over it), as dialogs do.
    static QWidget *MainForm();
    static void SetMainForm(QWidget *form);

    // Dispatches every event already waiting, then returns without waiting.
    static void ProcessMessages();

    // Shows the error box, centred on the screen as every message box is:
    // error icon, one "OK" button, the title as caption, and the message
    // with a full stop added when its last character comes after '.' in the
    // character table.
    static void ShowException(const QString &message);

    // Last line of defence: an exception that escaped a handler is shown
    // rather than allowed to end the event loop.
    bool notify(QObject *receiver, QEvent *event) override;
};

// A modal message box centred on the screen: the title as caption, the text,
// no icon and one "OK" button that both Enter and Esc press. Message boxes
// are wide enough for the window manager to show all of their caption.
void ShowMessage(const QString &text);

// Shows what escaped the current exception handler in the error box.
void ShowCurrentException();

// Runs an event handler; whatever it throws is shown in the error box and
// the program goes on. Every handler that can fail runs through this.
template <typename Handler>
void Guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowCurrentException();
    }
}

enum class TCursor { crDefault, crHourGlass };

// Sets the cursor shown over a window.
void SetCursor(QWidget &window, TCursor cursor);
