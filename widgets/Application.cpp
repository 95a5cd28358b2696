#include "widgets/Application.h"

#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/Translations.h"
#include "widgets/CaptionFit.h"
#include "widgets/Placement.h"

#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <new>

#include <array>
#include <csignal>

namespace {

QString applicationTitle;
QPointer<QWidget> mainForm;

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// What each system colour means in a Qt palette, in system colour order.
constexpr std::array<PaletteEntry, 25> SystemPalette = {{
    {QPalette::Active, QPalette::Button},            // clScrollBar
    {QPalette::Active, QPalette::Window},            // clBackground
    {QPalette::Active, QPalette::Highlight},         // clActiveCaption
    {QPalette::Inactive, QPalette::Highlight},       // clInactiveCaption
    {QPalette::Active, QPalette::Window},            // clMenu
    {QPalette::Active, QPalette::Base},              // clWindow
    {QPalette::Active, QPalette::Shadow},            // clWindowFrame
    {QPalette::Active, QPalette::WindowText},        // clMenuText
    {QPalette::Active, QPalette::Text},              // clWindowText
    {QPalette::Active, QPalette::HighlightedText},   // clCaptionText
    {QPalette::Active, QPalette::Window},            // clActiveBorder
    {QPalette::Inactive, QPalette::Window},          // clInactiveBorder
    {QPalette::Active, QPalette::Mid},               // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},         // clHighlight
    {QPalette::Active, QPalette::HighlightedText},   // clHighlightText
    {QPalette::Active, QPalette::Button},            // clBtnFace
    {QPalette::Active, QPalette::Dark},              // clBtnShadow
    {QPalette::Disabled, QPalette::Text},            // clGrayText
    {QPalette::Active, QPalette::ButtonText},        // clBtnText
    {QPalette::Inactive, QPalette::HighlightedText}, // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},             // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},            // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},          // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},       // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},       // clInfoBk
}};

Rgb32 applicationPaletteColor(int index)
{
    const PaletteEntry entry = SystemPalette[size_t(index)];
    return QGuiApplication::palette().color(entry.group, entry.role).rgb();
}

SystemColorSource previousColorSource = nullptr;

// The window a box belongs to: the modal dialog open, else the main window.
QWidget *boxOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return TApplication::MainForm();
}

// A message box with the application title as caption, centred on the screen
// and wide enough for its caption.
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(QMessageBox::Icon icon, const QString &text)
        : QMessageBox(icon, TApplication::Title(), text, QMessageBox::Ok, boxOwner())
    {
        FitCaption(*this);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        CentreOnScreen(*this);
    }
};

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // A picture saved into a named pipe whose reader has gone fails as a
    // write instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    previousColorSource = SetSystemColorSource(applicationPaletteColor);
    // Qt's own dialogs and the program's English sentences (prompts, error
    // messages) speak the user's language, as the desktop's dialogs do in
    // every other program. The windows' own Russian captions never change.
    InstallTranslations(*this);
}

TApplication::~TApplication()
{
    SetSystemColorSource(previousColorSource);
}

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

QWidget *TApplication::MainForm()
{
    return mainForm;
}

void TApplication::SetMainForm(QWidget *form)
{
    mainForm = form;
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const QString &message)
{
    MessageBox box(QMessageBox::Critical, errorBoxText(message));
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
    MessageBox box(QMessageBox::NoIcon, text);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void ShowCurrentException()
{
    try {
        throw;
    } catch (const Exception &e) {
        TApplication::ShowException(e.Message());
    } catch (const std::bad_alloc &) {
        TApplication::ShowException(EOutOfMemory().Message());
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

#include "Application.moc"
