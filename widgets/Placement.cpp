#include "widgets/Placement.h"

#include "widgets/WindowPixels.h"

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

QMargins frameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The frame of a visible window of ours, the widest, as one window manager
// frames them alike.
QMargins guessedFrame(const QWidget &window)
{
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
    const QMargins own = frameOf(window);
    const QMargins guessed = guessedFrame(window);
    const std::optional<QMargins> told = own.isNull() ? FrameToCome(window) : std::nullopt;
    const QMargins frame = !own.isNull() ? own : !guessed.isNull() ? guessed : told.value_or(QMargins());
    QRect outer = QRect(QPoint(), window.size()).marginsAdded(frame);
    outer.moveCenter(window.screen()->geometry().center());
    // A window moves by its frame's corner once Qt knows its frame. Before,
    // a window manager that tells the frame to come keeps the window itself
    // at the point, as the window's gravity asks; one that does not (i3)
    // takes the point for its frame's corner, whatever the gravity.
    const QPoint corner = own.isNull() && told ? QPoint(frame.left(), frame.top()) : QPoint();
    window.move(outer.topLeft() + corner);
}
