#include "widgets/CaptionFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMessageBox>

#include <algorithm>

namespace {

// The width Qt's own title bar needs to show all of window's caption, where
// Qt draws the bar itself (on a Wayland compositor that draws none, such as
// mutter): it draws the caption at 14 pixels but centres it on the whole
// frame by its width in the application's font, and cuts it off 77 pixels
// short of the frame's right edge, a gap before its three buttons; the frame
// is 3 pixels wider than the window on each side.
int qtCaptionWidth(const QWidget &window)
{
    QFont drawn = QGuiApplication::font();
    drawn.setPixelSize(14);
    const int drawnWidth = QFontMetrics(drawn).horizontalAdvance(window.windowTitle());
    const int centredWidth = QFontMetrics(QGuiApplication::font()).horizontalAdvance(window.windowTitle());
    constexpr int buttonsWidth = 77;
    constexpr int frameSide = 3;
    // The caption's right end, at half the frame's width plus drawnWidth
    // minus half centredWidth, stays short of the buttons, with a pixel to spare.
    return 2 * drawnWidth - centredWidth + 2 * buttonsWidth - 2 * frameSide + 2;
}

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
    return std::max(metrics.horizontalAdvance(window.windowTitle()) + 7 * titleBarHeight, qtCaptionWidth(window));
}

} // namespace

void FitCaption(QMessageBox &box)
{
    // The box takes the width its layout asks for when it is shown; a row of
    // nothing as wide as the caption needs joins the text and the buttons
    // there.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        grid->addItem(new QSpacerItem(captionWidth(box) - margins.left() - margins.right(), 0), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
}
