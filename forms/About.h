#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

// The about box: the program's picture, name, owner and contact lines, and
// an OK button, centred on the screen. OK (or Enter) closes it with Accepted,
// the title bar's close button with Rejected; Esc does nothing.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    static constexpr QSize ClientSize{298, 152};

    QFrame *Panel1;
    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *OwnerLine;
    QLabel *Label1;
    QLabel *Label2;
    QPushButton *OKButton;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TAboutBox *AboutBox;
