#include "widgets/CaptionFit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace {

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
