/*
 * Drives the fill dialog from inside its modal loop and paints the preview it is expected to show.
 * Answers to a modal dialog are registered before it opens, because opening it blocks the caller
 * until it is closed.
 */
#include "FillDialogDriver.h"

#include "ModalAnswer.h"
#include "forms/Dlgptrn.h"
#include "painter/FillPainter.h"
#include "platform/ui/BitButton.h"
#include "platform/ui/Bitmap.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QTest>

namespace FillDialogDriver {

bool Run(TDlgPattern &dialog, const std::function<void()> &whileOpen, Close close)
{
    // Registered before Execute(), which returns only after the dialog has closed. Matching this
    // very dialog keeps the answer from going to another modal window.
    WhenModal([&dialog](QWidget *w) { return w == &dialog; },
              [&dialog, whileOpen, close](QWidget *) {
                  // The keyboard focus arrives with the activation.
                  if (QTest::qWaitForWindowActive(&dialog))
                      whileOpen();
                  else
                      QTest::qFail("the fill dialog never became active", __FILE__, __LINE__);
                  // With ByWhileOpen neither button is clicked; a dialog still open after that is
                  // rejected below.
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
    // On failure QTRY_VERIFY returns from this function, so no key is sent to a popup that never
    // showed.
    QTRY_VERIFY(view->isVisible());
    // This only moves the highlight; the Return key below makes the choice.
    view->setCurrentIndex(combo.model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

void AnswerColorDialog(const ColorAnswer &answer, const std::function<void(QColorDialog &)> &onOpen)
{
    // Captured by value: the lambda runs after this function has returned, when a temporary onOpen
    // would be gone.
    WhenModal(ModalOf<QColorDialog>(), [answer, onOpen](QWidget *w) {
        auto *dialog = static_cast<QColorDialog *>(w);
        if (onOpen)
            onOpen(*dialog);
        dialog->setCurrentColor(answer.pick);
        if (answer.addCustom)
            ButtonWithText(dialog, QStringLiteral("Add to Custom Colors"))->click();
        ButtonWithText(dialog, answer.confirm ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
    });
}

QImage ExpectedPreview(const TFillSettings &fill)
{
    QImage image(TDlgPattern::PreviewSize, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it needs a known background before anything is
    // painted.
    image.fill(Qt::white);
    TImageCanvas canvas(image);
    const QSize outer = TDlgPattern::OuterSize;
    // Laid out over the outer size, though the image has only the preview's size: the image keeps
    // just the top-left part.
    PaintFill(canvas, fill, outer.width(), outer.height(), outer.width(), outer.height());
    DrawFrame(canvas, outer.width(), outer.height());
    return image;
}

} // namespace FillDialogDriver
