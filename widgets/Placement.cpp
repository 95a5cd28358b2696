/*
 * Centres a window by its outer rectangle, borrowing a frame from other visible windows while its
 * own is still unknown.
 */
#include "widgets/Placement.h"

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QMargins frameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QMargins expectedFrame(const QWidget &window)
{
    const QMargins own = frameOf(window);
    if (!own.isNull())
        return own;
    // Each side grows on its own, so the result may combine several windows. It stays null when
    // none has a frame.
    QMargins widest;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        const QMargins frame = frameOf(*other);
        widest = QMargins(std::max(widest.left(), frame.left()), std::max(widest.top(), frame.top()),
                          std::max(widest.right(), frame.right()), std::max(widest.bottom(), frame.bottom()));
    }
    return widest;
}

} // namespace

void CentreOnScreen(QWidget &window)
{
    const QMargins frame = expectedFrame(window);
    // For a 400x300 window with margins 4, 30, 4, 4, this is 408x334 at (-4, -30). Centred on a
    // 1920x1080 screen at the origin it starts at (756, 373), and a window with no known frame
    // moves to (760, 403).
    QRect outer = QRect(QPoint(), window.size()).marginsAdded(frame);
    outer.moveCenter(window.screen()->geometry().center());
    // A window moves by its frame's corner once Qt knows its frame, and by
    // its own corner before.
    const QPoint corner = frameOf(window).isNull() ? QPoint(frame.left(), frame.top()) : QPoint();
    window.move(outer.topLeft() + corner);
}
