#pragma once

#include "painter/FillSettings.h"
#include "painter/Smoothing.h"
#include "platform/Color.h"
#include "widgets/ColorDialog.h"
#include "widgets/SaveDialog.h"

#include <QDialog>
#include <QSize>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QToolButton;
class TBitBtn;
class TImage;

// The fill selection dialog: two colours and a fill kind with a live preview
// that can itself be saved as a picture file. Each Execute starts from the
// settings file; OK stores the fill there and leaves it in the fields below.
class TDlgPattern : public QDialog {
    Q_OBJECT

public:
    explicit TDlgPattern(QWidget *parent = nullptr);

    QString BmpFileName;
    TColor TopColor = DefaultTopColor;
    TColor BottomColor = DefaultBottomColor;
    TFillKind Orientation = DefaultKind;
    // How smooth the preview is, and so the picture saved from it.
    TSmoothing Smoothing;

    // Loads the stored fill, previews it and runs the dialog modally. True
    // after OK, with the fill stored; false after Cancel, nothing stored.
    // A stored colour that is not a colour fails before the dialog shows; a
    // failing settings write after OK fails instead of returning.
    bool Execute();
    // Repaints the preview from the fields.
    void DrawPreview();

    void CB1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The client area, and the outer size a dialog window of it has with a
    // thin border and a caption. The preview lays every fill out over this
    // outer size, whatever frame the window manager actually draws, so it
    // shows the same top-left 630 x 378 part of the fill on every desktop. The
    // first showing is centred on the screen by the window manager's real
    // frame where it tells it beforehand (X11), else by this outer size.
    static constexpr QSize ClientSize{634, 462};
    static constexpr QSize OuterSize{638, 499};
    static constexpr QSize PreviewSize{630, 378};

    QGroupBox *GroupBox1;
    TImage *Image1;
    QLabel *Label1;
    QComboBox *CB1;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QLabel *LabelColor1;
    QLabel *LabelColor2;
    TBitBtn *OKBtn;
    TBitBtn *CancelBtn;
    TColorDialog CD;
    TSaveDialog SD1;

protected:
    bool event(QEvent *event) override;

private:
    TFillSettings Fill() const;
    // Offers colour in the colour dialog; a confirmed choice replaces it,
    // shows in swatch and repaints the preview.
    void pickColor(TColor &color, QLabel &swatch);
    QMargins frameToCome();
    // Shows the page whole where the screen's free area holds the dialog,
    // else scrolled in a dialog as large as that area.
    void fitScreen();
    void placeOnFirstShow();

    QWidget *m_page;
    QScrollArea *m_scroller = nullptr;
    bool m_placed = false;
};

extern TDlgPattern *DlgPattern;
