#pragma once

#include <QPushButton>

enum class TBitBtnKind { bkOK, bkCancel };

// A push button of a standard kind: the toolkit's caption and icon for it,
// the icon 2 pixels from the left edge and the caption centred in the space
// to its right.
class TBitBtn : public QPushButton {
public:
    TBitBtn(TBitBtnKind kind, QWidget *parent);

    TBitBtnKind Kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBitBtnKind m_kind;
};
