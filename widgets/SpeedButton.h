#pragma once

#include <QKeySequence>
#include <QToolButton>

// A speed button: a raised push button that never takes the keyboard focus,
// pressed from the keyboard by its shortcut instead. Its glyph and caption
// sit together in the middle, as on a push button.
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent);

    // Presses the button on keys anywhere in its window; its tooltip names
    // them after its caption.
    void SetShortcut(const QKeySequence &keys);

protected:
    void paintEvent(QPaintEvent *event) override;
};
