/*
 * Plays the user of the fill dialog and of the colour dialog it opens, and works out the preview
 * to compare with. Run() and AnswerColorDialog() leave a callback for a modal window that is yet
 * to appear, so AnswerColorDialog() has to be called before the click that opens the colour
 * dialog.
 */
#include "FillDialogDriver.h"

#include "forms/Dlgptrn.h"
#include "widgets/BitButton.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ModalAnswer.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QTest>

namespace FillDialogDriver {

bool Run(TDlgPattern &dialog, const std::function<void()> &whileOpen, Close close)
{
    // The callback holds the dialog by reference, which is sound because Execute() below keeps
    // this call waiting while the dialog is open.
    WhenModal([&dialog](QWidget *w) { return w == &dialog; },
              [&dialog, whileOpen, close](QWidget *) {
                  // The keyboard focus arrives with the activation.
                  if (QTest::qWaitForWindowActive(&dialog))
                      whileOpen();
                  else
                      QTest::qFail("the fill dialog never became active", __FILE__, __LINE__);
                  if (close == Close::OK)
                      QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
                  else if (close == Close::Cancel)
                      QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
                  // A check that failed part way must not leave the run hanging.
                  if (dialog.isVisible())
                      dialog.reject();
              });
    return dialog.Execute();
}

void ChooseEntry(QComboBox &combo, int index)
{
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(combo.model()->index(index, 0));
    // Return commits the highlighted entry as a user's key press would, which also closes the
    // popup.
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

void AnswerColorDialog(const ColorAnswer &answer, const std::function<void(QColorDialog &)> &onOpen)
{
    WhenModal(ModalOf<QColorDialog>(), [answer, onOpen](QWidget *w) {
        auto *dialog = static_cast<QColorDialog *>(w);
        // Runs before the pick is set, so a test can still check the colour the dialog opened
        // with.
        if (onOpen)
            onOpen(*dialog);
        dialog->setCurrentColor(answer.pick);
        // Comes after the pick, since the button stores the dialog's current colour.
        if (answer.addCustom)
            ButtonWithText(dialog, QStringLiteral("Add to Custom Colors"))->click();
        ButtonWithText(dialog, answer.confirm ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
    });
}

QImage ExpectedPreview(const TFillSettings &fill)
{
    // The frame too is drawn at the outer size: only its top and left edges
    // fall inside the preview.
    const QImage whole = ExpectedPicture(fill, TDlgPattern::OuterSize, TDlgPattern::OuterSize);
    // From a 638 x 499 picture this keeps columns 0 to 629 and rows 0 to 377, which drops the
    // right and bottom frame edges.
    return whole.copy(QRect(QPoint(0, 0), TDlgPattern::PreviewSize));
}

} // namespace FillDialogDriver
