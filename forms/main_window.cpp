#include "forms/main_window.h"

#include "forms/About.h"
#include "forms/Dlgptrn.h"
#include "forms/OutputPixels.h"
#include "forms/PictureOnThreads.h"
#include "painter/Picture.h"
#include "widgets/Application.h"
#include "widgets/ImageCanvas.h"
#include "widgets/Image.h"
#include "widgets/WindowPixels.h"
#include "settings/FillStore.h"
#include "settings/ProgramDir.h"
#include "wallpaper/Wallpaper.h"
#include "wallpaper/WallpaperError.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScopeGuard>
#include <QWindow>

TForm1 *Form1 = nullptr;

namespace {

const QString TitleBarShownCaption = QStringLiteral("Заголовок Окна : скрыть");
const QString TitleBarHiddenCaption = QStringLiteral("Заголовок Окна : показать");
const QString DoneMessage = QStringLiteral("Готово ...");

// The desktop background for fill, as window shows it full-screen. On X11
// the screens are the X display's own, and the portal's dialogs belong to
// the window; elsewhere the primary screen is measured in its real pixels.
TWallpaperJob wallpaperJob(QWidget &window, const TFillSettings &fill, const TSmoothing &smoothing)
{
    TWallpaperJob job;
    job.Picture.Fill = fill;
    job.Picture.Smoothing = smoothing;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        job.ParentWindow = QStringLiteral("x11:%1").arg(window.winId(), 0, 16);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        job.PrimaryScreen = ScreenPixels(*screen);
    }
    return job;
}

} // namespace

TForm1::TForm1()
{
    setWindowTitle(QStringLiteral("Создание BMP-файлов с градиентной заливкой"));
    move(DesignPosition);
    resize(DesignClientSize);
    setWindowState(Qt::WindowMaximized);

    Image1 = new TImage(this);
    Image1->setGeometry(QRect(QPoint(0, 0), DesignClientSize));
    Image1->SetAlign(TAlign::alClient);
    Image1->SetDevicePixels(true);

    buildMenu();

    m_resizeDeadline.setSingleShot(true);
    m_resizeDeadline.setInterval(ResizeWait);
    connect(&m_resizeDeadline, &QTimer::timeout, this, &TForm1::runWhenResized);
    connect(&m_wallpaperRequests, &WallpaperRequests::ended, this, &TForm1::wallpaperEnded);

    SD1.Filter = QStringLiteral("BMP-файлы|*.BMP");
    SD1.DefaultExt = QStringLiteral("BMP");
    SD1.Options = TSaveDialog::ofOverwritePrompt | TSaveDialog::ofCreatePrompt | TSaveDialog::ofEnableSizing;

    Guarded([this] { FormCreate(); });
}

void TForm1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    auto item = [this](const QString &caption, void (TForm1::*handler)()) {
        QAction *action = PopupMenu1->addAction(caption);
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return action;
    };
    N7 = item(QStringLiteral("Новая"), &TForm1::N7Click);
    N5 = item(QStringLiteral("Обновить"), &TForm1::N5Click);
    N6 = item(QStringLiteral("Сохранить в файл"), &TForm1::N6Click);
    N10 = item(QStringLiteral("Сделать обоями рабочего стола"), &TForm1::N10Click);
    buildSmoothingMenu();
    N4 = PopupMenu1->addSeparator();
    N1 = item(TitleBarShownCaption, &TForm1::N1Click);
    N2 = PopupMenu1->addSeparator();
    N3 = item(QStringLiteral("Закрыть программу"), &TForm1::N3Click);
    N9 = PopupMenu1->addSeparator();
    N8 = item(QStringLiteral("?"), &TForm1::N8Click);
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] {
        m_pointer.reset();
        m_popupClosed = true;
    });
}

void TForm1::buildSmoothingMenu()
{
    SmoothingMenu = PopupMenu1->addMenu(QStringLiteral("Плавность"));
    BlendItems = new QActionGroup(SmoothingMenu);
    auto blendItem = [this](const QString &caption, BlendSpace blend) {
        QAction *action = SmoothingMenu->addAction(caption);
        action->setCheckable(true);
        BlendItems->addAction(action);
        connect(action, &QAction::triggered, this, [this, blend] {
            Guarded([this, blend] { SetSmoothing(TSmoothing{blend, Smoothing.Dither}); });
        });
        return action;
    };
    BlendSrgbItem = blendItem(QStringLiteral("Как задумано (sRGB)"), BlendSpace::Srgb);
    BlendLinearItem = blendItem(QStringLiteral("Линейный свет"), BlendSpace::Linear);
    BlendOkLabItem = blendItem(QStringLiteral("OKLab"), BlendSpace::OkLab);
    SmoothingMenu->addSeparator();
    DitherItem = SmoothingMenu->addAction(QStringLiteral("Без полос (дизеринг)"));
    DitherItem->setCheckable(true);
    connect(DitherItem, &QAction::triggered, this, [this](bool dither) {
        Guarded([this, dither] { SetSmoothing(TSmoothing{Smoothing.Blend, dither}); });
    });
    showSmoothing();
}

void TForm1::showSmoothing()
{
    BlendSrgbItem->setChecked(Smoothing.Blend == BlendSpace::Srgb);
    BlendLinearItem->setChecked(Smoothing.Blend == BlendSpace::Linear);
    BlendOkLabItem->setChecked(Smoothing.Blend == BlendSpace::OkLab);
    DitherItem->setChecked(Smoothing.Dither);
}

void TForm1::SetSmoothing(const TSmoothing &smoothing)
{
    // The items show what the pictures are made with, also when the choice
    // cannot be stored and so is not taken.
    const auto showTaken = qScopeGuard([this] { showSmoothing(); });
    SaveSmoothing(smoothing);
    Smoothing = smoothing;
    N5Click();
}

TFillSettings TForm1::Fill() const
{
    return TFillSettings{TopColor, BottomColor, Orientation};
}

void TForm1::SetFill(const TFillSettings &fill)
{
    TopColor = fill.TopColor;
    BottomColor = fill.BottomColor;
    Orientation = fill.Orientation;
}

void TForm1::FormCreate()
{
    AppDir = ProgramDir();
    SD1.InitialDir = SaveDialogDir();
    // A colour text that fails to load ends the load there: the fields keep
    // what was loaded before it and the defaults from it on.
    TFillSettings fill;
    const auto keepLoaded = qScopeGuard([&] { SetFill(fill); });
    LoadFillSettings(fill);
    Smoothing = LoadSmoothing();
    showSmoothing();
    // The maximized size is the window manager's to give, and it is known
    // only once the window is on screen.
    whenNextExposed([this] { DrawFirstGradient(); });
}

void TForm1::DrawFirstGradient()
{
    // A tiling window manager, or one whose maximize comes late, shows the
    // window at the size it was built with first and gives it its size only
    // then: the picture waits for that size (or for ResizeWait, when none
    // comes), so that it is painted once, at the size the window keeps.
    if (size() == DesignClientSize)
        whenNextResized([this] { drawFirstPicture(); });
    else
        drawFirstPicture();
}

void TForm1::drawFirstPicture()
{
    // The hourglass comes from the cursor theme, which takes longer to read
    // than the first picture takes to paint: that picture goes without it,
    // and the hourglass is made once it is on screen. Qt keeps a cursor
    // once made, and taken back at once it is never seen; a window that
    // has a cursor of its own by then keeps it.
    paintGradient();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (testAttribute(Qt::WA_SetCursor))
                return;
            SetCursor(*this, TCursor::crHourGlass);
            SetCursor(*this, TCursor::crDefault);
        },
        Qt::QueuedConnection);
}

void TForm1::DrawGradient()
{
    SetCursor(*this, TCursor::crHourGlass);
    paintGradient();
}

void TForm1::paintGradient()
{
    TApplication::ProcessMessages();
    const auto resetCursor = qScopeGuard([this] { SetCursor(*this, TCursor::crDefault); });
    Image1->ClearPicture();
    // The picture has the screen's pixels: Image1's size and the window's
    // outer size times the ratio of the screen the window is on now.
    const PictureDescription picture{Fill(), Image1->PictureSize(), FramePixels(*this), true, Smoothing};
    PaintPictureOnThreads(Image1->CanvasToPaintOver(), picture);
}

void TForm1::N5Click()
{
    SetCursor(*this, TCursor::crHourGlass);
    Image1->SetAlign(TAlign::alNone);
    TApplication::ProcessMessages();
    Image1->SetAlign(TAlign::alClient);
    DrawGradient();
    SetCursor(*this, TCursor::crDefault);
}

void TForm1::FormResize()
{
    const QRect outer = frameGeometry();
    Image1->SetWidth(outer.width());
    Image1->SetHeight(outer.height());
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
}

void TForm1::N7Click()
{
    DlgPattern->Smoothing = Smoothing;
    if (!DlgPattern->Execute())
        return;
    TopColor = DlgPattern->TopColor;
    BottomColor = DlgPattern->BottomColor;
    Orientation = DlgPattern->Orientation;
    DrawGradient();
}

void TForm1::N6Click()
{
    if (!SD1.Execute(this))
        return;
    SetCursor(*this, TCursor::crHourGlass);
    TApplication::ProcessMessages();
    const auto resetCursor = qScopeGuard([this] { SetCursor(*this, TCursor::crDefault); });
    N5Click();
    BmpFileName = SD1.FileName;
    // Where the compositor shrinks what Qt draws (fractional scales on
    // Wayland), the file has the picture the user sees: painted afresh at
    // the window's sizes in the output's real pixels.
    if (const auto shown = ShrunkWindowPixels(*this)) {
        const PictureDescription picture{Fill(), shown->Client, shown->Outer, true, Smoothing};
        SaveBmpFile(BmpFileName, picture.Size.width(), picture.Size.height(), PictureRowSource(picture));
    } else {
        SaveBitmapToFile(Image1->Picture(), BmpFileName);
    }
    RecordBmpFileName(BmpFileName);
    SetCursor(*this, TCursor::crDefault);
    ShowMessage(DoneMessage);
}

void TForm1::N10Click()
{
    SetCursor(*this, TCursor::crHourGlass);
    m_wallpaperRequests.start(wallpaperJob(*this, Fill(), Smoothing));
}

void TForm1::wallpaperEnded(TWallpaperResult result, std::exception_ptr failure)
{
    if (!m_wallpaperRequests.waiting())
        SetCursor(*this, TCursor::crDefault);
    Guarded([&] {
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const EWallpaperError &error) {
                TApplication::ShowException(error.ProgramText());
                return;
            }
        }
        // A cancel in the desktop's own dialog is the user's answer, not a
        // failure.
        if (result == TWallpaperResult::Set)
            ShowMessage(DoneMessage);
    });
}

bool TForm1::TitleBarShown() const
{
    return !windowFlags().testFlag(Qt::FramelessWindowHint);
}

void TForm1::N1Click()
{
    const bool show = !TitleBarShown();
    N1->setText(show ? TitleBarShownCaption : TitleBarHiddenCaption);
    const bool sizeChanges = SetTitleBarShown(show);
    SetCursor(*this, TCursor::crHourGlass);
    auto refresh = [this] {
        N5Click();
        SetCursor(*this, TCursor::crDefault);
    };
    // A maximized window keeps its state: the window manager grows or shrinks
    // its client area, later, to fill the screen with or without the frame;
    // so does the compositor for a window going to or from full-screen. The
    // picture is fitted once that size has arrived (or it is clear that none
    // comes, as without a window manager); it may arrive while waiting
    // messages are handled.
    if (isVisible() && (sizeChanges || isMaximized())) {
        whenNextResized(refresh);
        TApplication::ProcessMessages();
    } else {
        TApplication::ProcessMessages();
        refresh();
    }
}

bool TForm1::SetTitleBarShown(bool shown)
{
    // The window stays on screen; only its frame goes or comes back, so the
    // window manager keeps its state.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !shown);
    overrideWindowFlags(flags);
    // A Wayland compositor that draws title bars keeps drawing one for a
    // window on screen whatever it asks for later (and a tiling one always
    // does), and a window that gives up the compositor's bar gets Qt's own
    // when it asks for a frame again: there the bar goes with the window
    // shown full-screen, and the frame is left as it is.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && isVisible()) {
        setWindowState(windowState().setFlag(Qt::WindowFullScreen, !shown));
        return true;
    }
    if (QWindow *window = windowHandle())
        window->setFlags(flags);
    return false;
}

void TForm1::N3Click()
{
    close();
}

void TForm1::N8Click()
{
    AboutBox->exec();
}

void TForm1::whenNextExposed(std::function<void()> action)
{
    m_onExposed = std::move(action);
}

void TForm1::whenNextResized(std::function<void()> action)
{
    m_onResized = std::move(action);
    m_resizeDeadline.start();
}

void TForm1::runWhenResized()
{
    m_resizeDeadline.stop();
    if (m_onResized)
        Guarded(std::exchange(m_onResized, nullptr));
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::Show && windowHandle())
        windowHandle()->installEventFilter(this);
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Enter && !m_popupClosed) {
            m_pointer = static_cast<QEnterEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            m_pointer = static_cast<QMouseEvent *>(event)->position().toPoint();
            m_popupClosed = false;
        } else if (event->type() == QEvent::Leave) {
            m_pointer.reset();
        }
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() && m_onExposed) {
        // Painted before the window handles its exposure, so that its first
        // paint shows the picture. Geometry changes queued with the exposure
        // are handled in the picture's pause for waiting messages; until the
        // picture is there, they repaint nothing.
        setUpdatesEnabled(false);
        const auto repaintWhenDone = qScopeGuard([this] { setUpdatesEnabled(true); });
        Guarded(std::exchange(m_onExposed, nullptr));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
    if (m_onResized) {
        // Geometry changes queued with this one are handled first.
        m_resizeDeadline.stop();
        QMetaObject::invokeMethod(this, &TForm1::runWhenResized, Qt::QueuedConnection);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TForm1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        PopupMenu1->popup(event->globalPosition().toPoint());
    else
        QWidget::mouseReleaseEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10)
        PopupFromKeyboard();
    else
        QWidget::keyPressEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // Some platforms turn the context-menu key into this event as well as a
    // key press; the menu opens in the same place either way. The right
    // button opens it on release instead (mouseReleaseEvent).
    if (event->reason() == QContextMenuEvent::Keyboard)
        PopupFromKeyboard();
    else
        event->ignore();
}

void TForm1::PopupFromKeyboard()
{
    // The window's own pointer events say where the pointer is over it:
    // on Wayland QCursor::pos() is stale or made up until the pointer has
    // moved over the window (KWin's (0,0) after it enters).
    PopupMenu1->popup(mapToGlobal(m_pointer.value_or(rect().center())));
}
