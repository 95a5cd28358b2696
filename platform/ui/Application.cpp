/*
 * Keeps exceptions thrown in event handlers from unwinding through Qt's event loop: notify catches
 * them, ShowCurrentException rethrows to learn the type, and ShowException puts the text in a box.
 * The title set through SetTitle captions that box and ShowMessage's alike.
 */
#include "platform/ui/Application.h"

#include "platform/Exceptions.h"

#include <QMessageBox>
#include <QWidget>

namespace {

QString applicationTitle;

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString TApplication::Title()
{
    return applicationTitle;
}

// Kept apart from Qt's application display name, which Qt would append to
// every window caption; the application name gives the window class.
void TApplication::SetTitle(const QString &title)
{
    applicationTitle = title;
    QCoreApplication::setApplicationName(title);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString TApplication::ErrorBoxText(const QString &message)
{
    // Compares code units: letters lie above '.', so "Disk full" gains a period, while a text
    // ending in '.' or '!' stays as it is. The empty test comes first because back() needs a
    // character.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void TApplication::ShowException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, Title(), ErrorBoxText(message), QMessageBox::Ok);
    box.exec();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, TApplication::Title(), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void ShowCurrentException()
{
    try {
        // Needs an exception being handled: a bare throw without one ends the program.
        throw;
    } catch (const Exception &e) {
        TApplication::ShowException(e.Message());
    } catch (const std::exception &e) {
        TApplication::ShowException(QString::fromLocal8Bit(e.what()));
    }
}

void SetCursor(QWidget &window, TCursor cursor)
{
    if (cursor == TCursor::crHourGlass)
        window.setCursor(Qt::WaitCursor);
    else
        window.unsetCursor();
}

TCursor CursorOf(const QWidget &window)
{
    // The attribute marks a cursor set on this widget itself; cursor() alone would also report one
    // inherited from the parent.
    return window.testAttribute(Qt::WA_SetCursor) && window.cursor().shape() == Qt::WaitCursor
               ? TCursor::crHourGlass
               : TCursor::crDefault;
}
