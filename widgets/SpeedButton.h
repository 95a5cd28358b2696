#pragma once

#include <QToolButton>

// A speed button: a raised push button that never takes the keyboard focus.
// Its glyph and caption sit together in the middle, as on a push button.
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
