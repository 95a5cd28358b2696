/*
 * Drives the main window through its menu actions and compares the pixels it paints, previews and
 * saves with pictures that PictureImage makes from the same fill, sizes and smoothing. A test sets
 * a smoothing with choose(), reads it back from the check marks with shownIn(), and looks for it
 * in the stored settings and in the form's Smoothing. Each test builds its own form in its own
 * sandbox; the fill dialog DlgPattern is shared by the whole run. Answers to message boxes and
 * file dialogs have to be queued before the action that opens them.
 */
#include "FillDialogDriver.h"
#include "FormUnderTest.h"
#include "forms/Dlgptrn.h"
#include "widgets/Application.h"
#include "widgets/Image.h"
#include "widgets/WindowPixels.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ImageDifference.h"
#include "testutil/ModalAnswer.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

using namespace FillDialogDriver;

// The smoothing column of oddStoredValuesReadAsDefaults goes through Qt's meta-type system. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TSmoothing)

// The popup menu's "Плавность": the blend space and dithering of every
// picture the program makes, kept in Corvel.ini.
class TestMainWindowSmoothing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void submenuFollowsTheWallpaperItem();
    void choicePaintsTheWindowAndIsKept();
    void previewAndItsSavedFileFollow();
    void oddStoredValuesReadAsDefaults_data();
    void oddStoredValuesReadAsDefaults();
    void choiceThatCannotBeStoredIsNotTaken();
};

namespace {

// A fill of two close colours over a tall window: wide bands in sRGB.
const TFillSettings CloseColours{TColor(0x204060), TColor(0x284868), fkVertical};
// Both members differ from a default TSmoothing, so a choice that is only half applied shows up.
const TSmoothing Smoothest{BlendSpace::OkLab, true};

// The picture the window should show with smoothing, at its current sizes.
QImage expectedWindowPicture(const TForm1 &form, const TSmoothing &smoothing)
{
    // Fill and sizes are read from the form at the time of the call, but the smoothing comes from
    // the caller, so a form that ignored its menu fails the comparison.
    return PictureImage(PictureDescription{FillOf(form), form.Image1->PictureSize(), FramePixels(form), true, smoothing});
}

// An empty result means equal pictures, which is why callers compare it with QString(). Both sides
// are brought to one format first, since a picture read back from a file may be stored in another.
QString differenceFrom(const QImage &expected, const QImage &actual)
{
    return ImageDifference(actual.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

// Goes through the menu actions as a user would. A blend item may be triggered again while
// checked, but the dither item is a toggle and is triggered only when its state is wrong: from
// Smoothest to {Linear, false} takes two triggers, from the defaults to {Linear, false} just one.
void choose(const TForm1 &form, const TSmoothing &smoothing)
{
    QAction *blend = smoothing.Blend == BlendSpace::OkLab    ? form.BlendOkLabItem
                     : smoothing.Blend == BlendSpace::Linear ? form.BlendLinearItem
                                                             : form.BlendSrgbItem;
    blend->trigger();
    if (form.DitherItem->isChecked() != smoothing.Dither)
        form.DitherItem->trigger();
}

// Srgb is what remains when neither of the other two items is checked; BlendSrgbItem itself is not
// looked at. That relies on the group being exclusive, which submenuFollowsTheWallpaperItem
// checks.
TSmoothing shownIn(const TForm1 &form)
{
    const BlendSpace blend = form.BlendOkLabItem->isChecked()    ? BlendSpace::OkLab
                             : form.BlendLinearItem->isChecked() ? BlendSpace::Linear
                                                                 : BlendSpace::Srgb;
    return TSmoothing{blend, form.DitherItem->isChecked()};
}

} // namespace

void TestMainWindowSmoothing::initTestCase()
{
    TApplication::SetTitle(QStringLiteral("Corvel"));
    // previewAndItsSavedFileFollow reads the preview through this global pointer while the
    // window's N7 action has the dialog open, so the dialog must exist by then.
    DlgPattern = new TDlgPattern;
}

void TestMainWindowSmoothing::cleanupTestCase()
{
    delete DlgPattern;
}

void TestMainWindowSmoothing::cleanup()
{
    // A queued answer refers to local variables of the test that queued it, so none may outlive
    // that test. oddStoredValuesReadAsDefaults leaves one over on every passing row, because it
    // expects no box.
    CancelPendingAnswers();
}

void TestMainWindowSmoothing::submenuFollowsTheWallpaperItem()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    const QList<QAction *> items = form->PopupMenu1->actions();
    const qsizetype wallpaper = items.indexOf(form->N10);
    // indexOf gives -1 for an absent action; both bounds are needed before items[wallpaper + 1] is
    // read.
    QVERIFY(wallpaper >= 0 && wallpaper + 1 < items.size());
    QCOMPARE(items[wallpaper + 1]->menu(), form->SmoothingMenu);
    QCOMPARE(form->SmoothingMenu->title(), QStringLiteral("Плавность"));

    QStringList captions;
    for (const QAction *action : form->SmoothingMenu->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QVERIFY(action->isSeparator() || action->isCheckable());
    }
    QCOMPARE(captions, (QStringList{"Как задумано (sRGB)", "Линейный свет", "OKLab", "-", "Без полос (дизеринг)"}));
    QVERIFY(form->BlendItems->isExclusive());
    QCOMPARE(form->BlendItems->actions(),
             (QList<QAction *>{form->BlendSrgbItem, form->BlendLinearItem, form->BlendOkLabItem}));
    QCOMPARE(shownIn(*form), TSmoothing());
}

// The choice repaints the picture at once, goes into [WALL] beside the
// designed keys, and a new start shows it again; back to sRGB without
// dithering the picture is the program's own again.
void TestMainWindowSmoothing::choicePaintsTheWindowAndIsKept()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=$00204060\nBottomColor=$00284868\nOrientation=0\n");
    form.start();
    const QImage plain = form->Image1->Picture();
    QCOMPARE(differenceFrom(ExpectedPicture(CloseColours, *form), plain), QString());

    choose(*form, Smoothest);
    QCOMPARE(shownIn(*form), Smoothest);
    QCOMPARE(differenceFrom(expectedWindowPicture(*form, Smoothest), form->Image1->Picture()), QString());
    // Guards the check before it: if smoothing changed nothing for this fill, the expected and the
    // shown picture would agree without proving anything.
    QVERIFY(differenceFrom(plain, form->Image1->Picture()) != QString());
    QCOMPARE(form.sandbox.settings(), QByteArray("[WALL]\nTopColor=$00204060\nBottomColor=$00284868\n"
                                                 "Orientation=0\nBlend=oklab\nDither=1\n"));

    // "Сохранить в файл" writes the smooth picture.
    SeenMessage create;
    bool ready = false;
    AnswerMessageBox(create, QStringLiteral("Yes"));
    AnswerFileDialog(QStringLiteral("smooth"));
    WhenModal(ModalOf<QMessageBox>(QStringLiteral("Corvel")), [&](QWidget *box) {
        ready = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The trigger returns after the save's dialogs have closed, so the results can be checked
    // without waiting. Answers queued after this line would come too late to close them.
    form->N6->trigger();
    QVERIFY(ready);
    // The name was typed without an extension; the program adds .BMP.
    QCOMPARE(differenceFrom(expectedWindowPicture(*form, Smoothest),
                            QImageReader(form.sandbox.path(QStringLiteral("smooth.BMP"))).read()),
             QString());

    choose(*form, TSmoothing{BlendSpace::Linear, false});
    QCOMPARE(differenceFrom(expectedWindowPicture(*form, {BlendSpace::Linear, false}), form->Image1->Picture()),
             QString());
    choose(*form, TSmoothing());
    QCOMPARE(differenceFrom(plain, form->Image1->Picture()), QString());
    // Going back to the defaults writes them out; the two keys are not removed.
    QVERIFY(form.sandbox.settings().contains("\nBlend=srgb\nDither=0\n"));

    // A new start takes the stored choice.
    choose(*form, Smoothest);
    // The first window is still open here, so the second can only find the choice if it was
    // written when it was made, not on closing.
    FormUnderTest again;
    again.sandbox.setProgramFolder(form.sandbox.path() + u'/');
    again.start();
    QCOMPARE(shownIn(*again), Smoothest);
    QCOMPARE(differenceFrom(expectedWindowPicture(*again, Smoothest), again->Image1->Picture()), QString());
}

// The fill dialog's preview, and the file saved from it, are as smooth as
// the window's picture.
void TestMainWindowSmoothing::previewAndItsSavedFileFollow()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=$00204060\nBottomColor=$00284868\nOrientation=0\n");
    form.start();
    choose(*form, Smoothest);

    const QString saved = form.sandbox.path(QStringLiteral("preview.BMP"));
    QImage preview;
    SeenMessage create;
    // The answers are nested in the order the dialogs open: the fill dialog, the file dialog over
    // it, then the question answered with Yes. The preview is copied out before anything is
    // clicked.
    WhenModal(ModalOf<TDlgPattern>(), [&](QWidget *dialog) {
        preview = DlgPattern->Image1->Picture();
        WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
            AnswerMessageBox(create, QStringLiteral("Yes"));
            // This is the object name Qt gives the name field in its own, non-native file dialog.
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setText(saved);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(DlgPattern->SpeedButton3, Qt::LeftButton);
        // Without this the fill dialog would stay open and the N7 trigger below would not return.
        static_cast<QDialog *>(dialog)->reject();
    });
    form->N7->trigger();

    // The preview's picture is described with the dialog's outer size both as picture size and as
    // frame size; the size it is drawn at, PreviewSize, is passed separately.
    const PictureDescription picture{CloseColours, TDlgPattern::OuterSize, TDlgPattern::OuterSize, true, Smoothest};
    const QImage expected = PictureImage(picture, TDlgPattern::PreviewSize);
    QVERIFY(create.shown);
    QCOMPARE(differenceFrom(expected, preview), QString());
    // ExpectedPreview knows no smoothing, so this shows that the choice really altered the
    // preview.
    QVERIFY(differenceFrom(ExpectedPreview(CloseColours), preview) != QString());
    QCOMPARE(differenceFrom(expected, QImageReader(saved).read()), QString());
}

void TestMainWindowSmoothing::oddStoredValuesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<TSmoothing>("smoothing");
    // Each key is judged by itself: Blend=linear with Dither=2 keeps the linear space and only the
    // dithering falls back to off. Case and surrounding blanks do not matter to a value.
    const TSmoothing defaults;
    QTest::newRow("neither key") << QByteArray() << defaults;
    QTest::newRow("both empty") << QByteArray("Blend=\nDither=\n") << defaults;
    QTest::newRow("unknown space") << QByteArray("Blend=lab\n") << defaults;
    QTest::newRow("space in capitals, blanks around") << QByteArray("Blend=  OKLAB \n") << TSmoothing{BlendSpace::OkLab, false};
    QTest::newRow("dither neither 0 nor 1") << QByteArray("Blend=linear\nDither=2\n") << TSmoothing{BlendSpace::Linear, false};
    QTest::newRow("dither as a word") << QByteArray("Dither=yes\n") << defaults;
    QTest::newRow("dither negative") << QByteArray("Dither=-1\n") << defaults;
    QTest::newRow("dither with blanks") << QByteArray("Dither= 1 \n") << TSmoothing{BlendSpace::Srgb, true};
    QTest::newRow("binary junk") << QByteArray("Blend=\x01\xff\xfe\nDither=\x7f\n") << defaults;
}

// A hand-edited file starts the program without an error box.
void TestMainWindowSmoothing::oddStoredValuesReadAsDefaults()
{
    QFETCH(QByteArray, stored);
    QFETCH(TSmoothing, smoothing);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings(stored);
    SeenMessage error;
    // No box is expected, but one that did come would block start() with nobody to close it.
    // Answered, it sets error.shown and the last check fails instead.
    AnswerMessageBox(error);
    form.start();
    QCOMPARE(form->Smoothing, smoothing);
    QCOMPARE(shownIn(*form), smoothing);
    QVERIFY(!error.shown);
}

void TestMainWindowSmoothing::choiceThatCannotBeStoredIsNotTaken()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    const QImage plain = form->Image1->Picture();
    // A folder with the settings file's name makes the write fail whatever rights the user has. It
    // is made after start(), so loading the settings is not disturbed.
    QVERIFY(QDir(form.sandbox.path()).mkdir(QStringLiteral("Corvel.ini")));

    SeenMessage error;
    AnswerMessageBox(error);
    form->BlendOkLabItem->trigger();
    QTRY_VERIFY(error.shown);
    QCOMPARE(error.text, QStringLiteral("Unable to write to %1.").arg(form.sandbox.settingsPath()));
    // A checkable action changes its mark before its slots run, so after the failed write the form
    // has to put the mark back as well as keep its Smoothing and its picture.
    QCOMPARE(shownIn(*form), TSmoothing());
    QCOMPARE(form->Smoothing, TSmoothing());
    QCOMPARE(differenceFrom(plain, form->Image1->Picture()), QString());
}

QTEST_MAIN(TestMainWindowSmoothing)
#include "tst_mainwindow_smoothing.moc"
