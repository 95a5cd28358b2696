#pragma once

#include "painter/FillSettings.h"
#include "platform/Color.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

class QColorDialog;
class QComboBox;
class TDlgPattern;

// Drives the fill dialog as a user would, from inside its modal loop.
namespace FillDialogDriver {

// How the dialog is closed after whileOpen: by a click on OK or Cancel, or
// by whileOpen itself.
enum class Close { OK, Cancel, ByWhileOpen };

// Runs dialog.Execute(); once the dialog is open, whileOpen runs, then the
// dialog is closed. Returns what Execute returned.
bool Run(TDlgPattern &dialog, const std::function<void()> &whileOpen, Close close);

// Chooses entry `index` of the list from its popup with the keyboard.
void ChooseEntry(QComboBox &combo, int index);

struct ColorAnswer {
    QColor pick;           // set in the colour dialog before it is closed
    bool confirm = true;   // OK or Cancel
    bool addCustom = false;  // click "Add to Custom Colors" first
};
// Answers the next colour dialog; `onOpen` first sees it as it opened.
void AnswerColorDialog(const ColorAnswer &answer, const std::function<void(QColorDialog &)> &onOpen = {});

// The preview the dialog should show for fill: the top-left 630 x 378 part of
// the picture of fill framed and laid out over the dialog's outer 638 x 499.
QImage ExpectedPreview(const TFillSettings &fill);

} // namespace FillDialogDriver
