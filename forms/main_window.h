#pragma once

#include "forms/WallpaperRequests.h"
#include "painter/FillSettings.h"
#include "painter/Smoothing.h"
#include "widgets/SaveDialog.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class TImage;

// The main window: shows the current fill over its whole client area and
// offers every command through its popup menu. It starts maximized; the
// first picture is painted once the maximized window is first on screen.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the window and runs FormCreate.
    TForm1();

    TColor TopColor = DefaultTopColor;
    TColor BottomColor = DefaultBottomColor;
    TFillKind Orientation = DefaultKind;
    // How smooth every picture is: the window's, the fill dialog's preview
    // and the desktop background.
    TSmoothing Smoothing;
    // The name last chosen in SD1.
    QString BmpFileName;

    TImage *Image1;
    QMenu *PopupMenu1;
    QAction *N7; // New
    QAction *N5; // Refresh
    QAction *N6; // Save to file
    QAction *N10; // Make it the desktop background
    QMenu *SmoothingMenu;
    QActionGroup *BlendItems;
    QAction *BlendSrgbItem;
    QAction *BlendLinearItem;
    QAction *BlendOkLabItem;
    QAction *DitherItem;
    QAction *N4;
    QAction *N1; // title bar toggle
    QAction *N2;
    QAction *N3; // Close
    QAction *N9;
    QAction *N8; // About
    TSaveDialog SD1;

    void FormCreate();
    // Repaints the picture from the fill at Image1's current size; the
    // corner kinds spread their ramp over the window's outer size. Both are
    // taken in device pixels, at the ratio of the window's current screen.
    void DrawGradient();
    void N5Click();
    void FormResize();
    void FormCloseQuery(bool &CanClose);
    void N7Click();
    void N6Click();
    // Paints the fill at the screen's size, as the window shows it
    // full-screen with its title bar hidden, and makes it the desktop
    // background. The window goes on while the desktop takes it; its answer
    // is shown when it comes.
    void N10Click();
    // Stores smoothing and repaints the picture with it, as Обновить does.
    void SetSmoothing(const TSmoothing &smoothing);
    void N1Click();
    void N3Click();
    void N8Click();

    // Whether the window shows its title bar and border.
    bool TitleBarShown() const;

    // The bounds the window takes when restored: client area 378 x 348.
    static constexpr QPoint DesignPosition{317, 125};
    static constexpr QSize DesignClientSize{378, 348};

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The right button's release, the context-menu key and Shift+F10 open
    // the popup menu.
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TFillSettings Fill() const;
    void SetFill(const TFillSettings &fill);
    void buildMenu();
    void buildSmoothingMenu();
    // Checks the smoothing items that stand for Smoothing.
    void showSmoothing();
    // The start-up picture, at the size the window manager gives the window.
    void DrawFirstGradient();
    void drawFirstPicture();
    // DrawGradient's picture, under whatever cursor the window has; the
    // default one when done.
    void paintGradient();
    // Runs `action` once, after the window is next exposed with the size the
    // window manager gave it.
    void whenNextExposed(std::function<void()> action);
    // Runs `action` once, after the next resize of the window, or after
    // ResizeWait when none comes.
    void whenNextResized(std::function<void()> action);
    void runWhenResized();
    // Hides or shows the title bar and border; true when the window's size
    // changes with it (full-screen on Wayland).
    bool SetTitleBarShown(bool shown);
    // Opens the popup menu at the pointer when the window knows it is over
    // it (the pointer has entered it), else at the window's centre.
    void PopupFromKeyboard();
    // Tells how a desktop background request went.
    void wallpaperEnded(TWallpaperResult result, std::exception_ptr failure);

    static constexpr std::chrono::milliseconds ResizeWait{1000};

    // Where the pointer is over the window, as its last pointer event said.
    std::optional<QPoint> m_pointer;
    // From the popup menu's closing until the pointer next moves over the
    // window. Where the pointer went meanwhile is not known, and the Enter
    // that Qt 6.4 sends the window as a popup closes says (0,0) on Wayland
    // wherever the pointer is.
    bool m_popupClosed = false;
    std::function<void()> m_onExposed;
    std::function<void()> m_onResized;
    QTimer m_resizeDeadline;
    WallpaperRequests m_wallpaperRequests;
};

extern TForm1 *Form1;
