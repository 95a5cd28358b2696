#include "widgets/ColorDialog.h"

#include "widgets/QtUserSettings.h"

#include <QColorDialog>
#include <QWidget>

#include <array>

namespace {

// What Qt's colour dialog offers.
constexpr int CustomColorCount = 16;

std::array<QRgb, CustomColorCount> &customColors()
{
    static std::array<QRgb, CustomColorCount> colors = [] {
        std::array<QRgb, CustomColorCount> white;
        white.fill(qRgb(255, 255, 255));
        return white;
    }();
    return colors;
}

} // namespace

bool TColorDialog::Execute(QWidget *parent)
{
    // Declared first so that it outlives the dialog, whose destruction is
    // when Qt would store the custom colours.
    const QtUserSettingsDiverted diverted;
    QColorDialog dialog(parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Qt keeps one set of custom colours for all its colour dialogs and
    // changes it even when a dialog is cancelled; ours is reloaded each time.
    for (int i = 0; i < CustomColorCount; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(customColors()[i]));
    dialog.setCurrentColor(QColor::fromRgb(ColorToRgb(Color)));

    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = RgbToColor(dialog.selectedColor().rgb());
    for (int i = 0; i < CustomColorCount; ++i)
        customColors()[i] = QColorDialog::customColor(i).rgb();
    return true;
}
