#pragma once

#include <QPushButton>

enum class TBitBtnKind { bkOK, bkCancel };

// A push button of a standard kind: the toolkit's caption and icon for it,
// the icon 2 pixels from the left edge and the caption centred in the space
// to its right.
class TBitBtn : public QPushButton {
    Q_OBJECT

public:
    TBitBtn(TBitBtnKind kind, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
