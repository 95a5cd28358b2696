#include "FillDialogDriver.h"
#include "FormUnderTest.h"
#include "forms/Dlgptrn.h"
#include "widgets/Application.h"
#include "widgets/BitButton.h"
#include "widgets/Image.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ModalAnswer.h"
#include "testutil/Sandbox.h"

#include <QAction>
#include <QBackingStore>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

// The pictures at the screen's device pixel ratio, which this test takes from
// QT_SCALE_FACTOR: run once for each ratio.
class TestMainWindowDensity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pictureHasTheScreensPixels();
    void shownOneToOne();
    void saveWritesTheDevicePixels();
    void refreshFollowsTheRatio();
    void refreshRefitsOnAnotherScreen();
    void previewKeepsItsDesignedSize();
    void fillDialogFitsTheScreen();
};

namespace {

// Image1's size in device pixels as the window's backing store holds it.
QSize DeviceSize(const TForm1 &form)
{
    return form.Image1->size() * form.windowHandle()->devicePixelRatio();
}

// The pixels of form's client area as its backing store holds them, the
// way a screenshot shows them.
QImage Shown(const TForm1 &form)
{
    const auto *store = dynamic_cast<const QImage *>(form.backingStore()->paintDevice());
    if (!store)
        return {};
    QImage shown = store->copy(QRect(QPoint(0, 0), DeviceSize(form))).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

} // namespace

void TestMainWindowDensity::initTestCase()
{
    TApplication::SetTitle(QStringLiteral("Corvel"));
    qInfo() << "device pixel ratio" << QGuiApplication::primaryScreen()->devicePixelRatio();
}

void TestMainWindowDensity::pictureHasTheScreensPixels()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=clRed\nBottomColor=clYellow\nOrientation=4\n");
    form.start();
    const qreal ratio = form->devicePixelRatioF();
    QCOMPARE(ratio, QGuiApplication::primaryScreen()->devicePixelRatio());
    const QImage &picture = form->Image1->Picture();
    QCOMPARE(picture.size(), DeviceSize(*form));
    // The corner kinds spread over the outer size in device pixels.
    const QSize outer = form->frameGeometry().size() * ratio;
    QCOMPARE(picture, ExpectedPicture(FillOf(*form), picture.size(), outer));
    if (ratio == 1.0)
        QCOMPARE(picture, ExpectedPicture(FillOf(*form), form->Image1->size(), form->frameGeometry().size()));
}

void TestMainWindowDensity::shownOneToOne()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=clBlack\nBottomColor=clWhite\nOrientation=0\n");
    form.start();
    const QImage &picture = form->Image1->Picture();
    QTRY_COMPARE(Shown(*form), picture);
    // And the control drawn on its own.
    QImage grabbed = form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    grabbed.setDevicePixelRatio(1);
    QCOMPARE(grabbed, picture);
}

void TestMainWindowDensity::saveWritesTheDevicePixels()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    SeenMessage create;
    SeenMessage ready;
    AnswerFileDialog(QStringLiteral("picture"));
    AnswerMessageBox(create, QStringLiteral("Yes"));
    AnswerMessageBox(ready);
    form->N6->trigger();
    QVERIFY(ready.shown);
    const QImage saved = QImageReader(form.sandbox.path(QStringLiteral("picture.BMP"))).read();
    QCOMPARE(saved.size(), DeviceSize(*form));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), form->Image1->Picture());
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), ExpectedPicture(FillOf(*form), *form));
}

void TestMainWindowDensity::refreshFollowsTheRatio()
{
    // Refresh takes the ratio the window has when it runs, as it takes its
    // size: a window resized to a size whose device pixels fall between
    // whole units still gets every row and column.
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    form->showNormal();
    form->resize(431, 307);
    QTRY_COMPARE(form->size(), QSize(431, 307));
    form->N5->trigger();
    QCOMPARE(form->Image1->Picture().size(), DeviceSize(*form));
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
    QTRY_COMPARE(Shown(*form), form->Image1->Picture());
}

void TestMainWindowDensity::refreshRefitsOnAnotherScreen()
{
    // Needs two screens of different ratios: QT_SCREEN_SCALE_FACTORS over
    // two screens of the platform.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto other = std::find_if(screens.begin(), screens.end(), [](const QScreen *screen) {
        return screen->devicePixelRatio() != QGuiApplication::primaryScreen()->devicePixelRatio();
    });
    if (other == screens.end())
        QSKIP("one device pixel ratio on every screen");
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=clRed\nBottomColor=clYellow\nOrientation=3\n");
    form.start();
    const QImage before = form->Image1->Picture();
    form->showNormal();
    form->setGeometry(QRect((*other)->geometry().topLeft() + QPoint(40, 40), QSize(301, 207)));
    QTRY_COMPARE(form->screen(), *other);
    QTRY_COMPARE(form->size(), QSize(301, 207));
    // As after a resize, the picture stays until the next Refresh.
    QCOMPARE(form->Image1->Picture(), before);
    form->N5->trigger();
    QCOMPARE(form->Image1->Picture().size(), QSize(301, 207) * (*other)->devicePixelRatio());
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
    QTRY_COMPARE(Shown(*form), form->Image1->Picture());
}

void TestMainWindowDensity::previewKeepsItsDesignedSize()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    TDlgPattern dialog;
    FillDialogDriver::Run(
        dialog,
        [&] {
            const QImage &preview = dialog.Image1->Picture();
            QCOMPARE(preview.size(), TDlgPattern::PreviewSize);
            QCOMPARE(preview, FillDialogDriver::ExpectedPreview(FillOf(dialog)));
            // Shown scaled, filling the preview control.
            QCOMPARE(dialog.Image1->grab().size(), TDlgPattern::PreviewSize * dialog.devicePixelRatioF());
        },
        FillDialogDriver::Close::Cancel);
}

// On a screen that holds it the dialog has its designed size; on a smaller
// one (1280 x 800 pixels at a ratio of 2: 640 x 400 units) it is scrolled to
// fit the screen's free area, its page laid out as designed and opened at
// its buttons, so that OK and Cancel are on the screen, whole.
void TestMainWindowDensity::fillDialogFitsTheScreen()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    TDlgPattern dialog;
    FillDialogDriver::Run(
        dialog,
        [&] {
            const QRect free = dialog.screen()->availableGeometry();
            const bool holds = free.width() >= TDlgPattern::OuterSize.width()
                               && free.height() >= TDlgPattern::OuterSize.height();
            if (holds)
                QCOMPARE(dialog.size(), TDlgPattern::ClientSize);
            else
                QVERIFY(free.contains(dialog.frameGeometry()));
            QCOMPARE(dialog.OKBtn->geometry(), QRect(8, 428, 77, 25));
            QCOMPARE(dialog.CancelBtn->geometry(), QRect(100, 428, 77, 25));
            for (const QWidget *button : std::initializer_list<const QWidget *>{dialog.OKBtn, dialog.CancelBtn}) {
                QVERIFY(free.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
                QCOMPARE(button->visibleRegion(), QRegion(button->rect()));
            }
        },
        FillDialogDriver::Close::Cancel);
}

QTEST_MAIN(TestMainWindowDensity)
#include "tst_mainwindow_density.moc"
