#pragma once

#include <QPushButton>

enum class TBitBtnKind { bkOK, bkCancel };

// A push button of a standard kind: the platform's caption for it (as its
// standard dialog buttons have it, in the user's language), the toolkit's icon,
// the icon 2 pixels from the left edge and the caption centred in the space
// to its right. The icon comes from the icon theme, whose first reading takes
// milliseconds: a button takes it when it is first shown, so that making a
// dialog that stays hidden does not wait for it.
class TBitBtn : public QPushButton {
    Q_OBJECT

public:
    TBitBtn(TBitBtnKind kind, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TBitBtnKind m_kind;
};
