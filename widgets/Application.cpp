#include "widgets/Application.h"

#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "widgets/Placement.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>

#include <QTranslator>
#include <QWidget>

#include <new>

#include <array>
#include <csignal>

namespace {

QString applicationTitle;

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

// The width a window manager's title bar needs to show all of window's
// caption. Title bars set it in bold and centre it on the bar, between the
// window icon on one side and the minimize, maximize and close buttons on the
// other, each about as wide as the bar is high: so it needs the buttons' room
// on both of its sides, and a margin.
int captionWidth(const QWidget &window)
{
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int titleBarHeight = metrics.height() + 6;
    return metrics.horizontalAdvance(window.windowTitle()) + 7 * titleBarHeight;
}

// A message box with the application title as caption, centred on the screen
// and wide enough for its caption.
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(QMessageBox::Icon icon, const QString &text)
        : QMessageBox(icon, TApplication::Title(), text, QMessageBox::Ok)
    {
        // The box takes the width its layout asks for when it is shown; a
        // row of nothing as wide as the caption needs joins the text and
        // the buttons there.
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            const QMargins margins = grid->contentsMargins();
            grid->addItem(new QSpacerItem(captionWidth(*this) - margins.left() - margins.right(), 0),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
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
    // Qt's own texts (the file and colour dialogs, the standard buttons of
    // its message boxes) speak the user's language, as the desktop's dialogs
    // do in every other program. Without Qt's translation for that language
    // they stay English; the program's own texts are not translated.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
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
