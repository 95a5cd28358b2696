#pragma once

#include <QSize>

#include <optional>

class QScreen;
class QWidget;

// The pixels the user sees, where they are not the ones Qt draws. Qt 6.4 has
// no fractional scales on Wayland: at an output scale of 1.5 it draws at the
// whole ratio above (2) and the compositor shrinks what it draws to the
// output's real pixels (by 0.75). The real pixels are the output's mode,
// which the compositor is asked for; elsewhere (X11, offscreen, whole scales)
// Qt's device pixels are the screen's own.

// The screen's size in its real pixels.
QSize ScreenPixels(const QScreen &screen);

// A window's client area and outer size in real pixels, each side rounded
// to whole pixels.
struct TOutputSizes {
    QSize Client;
    QSize Outer;
};

// How many of the output's real pixels the compositor gives one unit of
// Qt's, where Qt does not draw at that scale: outputPixels is the output's
// mode (turned as shown), screenUnits Qt's size of the screen and ratio the
// device pixel ratio Qt draws the window at. Nothing where the ratio is the
// output's own, also when the compositor cut the screen's size in units to
// whole ones.
std::optional<qreal> ShrinkingScale(QSize outputPixels, QSize screenUnits, qreal ratio);

// The window's sizes on its output, where the compositor shows its device
// pixels at another scale than Qt draws them; nothing where they are shown one
// to one.
std::optional<TOutputSizes> ShrunkWindowPixels(const QWidget &window);
