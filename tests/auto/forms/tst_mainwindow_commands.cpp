/*
 * Runs the popup menu's actions on a main window and checks what they leave on screen, in the
 * form's fields, in the written BMP file and in the settings. Each test builds its own
 * FormUnderTest, writes settings or files into its sandbox where it needs them, and then calls
 * start(). The two dialogs behind DlgPattern and AboutBox are global and shared by the tests from
 * initTestCase() to cleanupTestCase(). An action that opens a dialog does not return from
 * trigger() until that dialog is closed, so the answers have to be registered before the trigger.
 */
#include "FormUnderTest.h"
#include "forms/About.h"
#include "forms/Dlgptrn.h"
#include "widgets/Application.h"
#include "widgets/BitButton.h"
#include "widgets/Image.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/FullDisk.h"
#include "testutil/ModalAnswer.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <optional>

// The popup menu's commands, driven through the real widgets with every
// dialog and message box answered from inside its modal loop.
class TestMainWindowCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void menuOpensWhereRightButtonIsReleased();
    // QtTest pairs a slot ending in _data with the test of the same name and runs that test once
    // per row, so the two must be renamed together.
    void keyboardOpensMenu_data();
    void keyboardOpensMenu();
    void keyboardMenuAgain_data();
    void keyboardMenuAgain();
    void newWithOkPaintsChosenFillAtCurrentSize();
    void newWithCancelChangesNothing();
    void pictureKeepsItsMemoryWhileItsSizeStays();
    void saveWritesPictureOfCurrentClientArea_data();
    void saveWritesPictureOfCurrentClientArea();
    void decliningCreationKeepsSaveDialogOpen();
    void saveFailures_data();
    void saveFailures();
    void titleBarToggleTwiceReturnsToStart();
    void closeEndsProgram();
    void aboutBox_data();
    void aboutBox();
};

// The title set here is the one by which later tests pick out the program's own message boxes,
// ModalOf<QMessageBox>("Corvel"). The dialogs must exist before the first test triggers N7 or N8.
void TestMainWindowCommands::initTestCase()
{
    TApplication::SetTitle(QStringLiteral("Corvel"));
    DlgPattern = new TDlgPattern;
    AboutBox = new TAboutBox;
}

// The forms are locals of the test functions, so they are gone by the time the shared dialogs are
// deleted.
void TestMainWindowCommands::cleanupTestCase()
{
    delete AboutBox;
    delete DlgPattern;
}

// QtTest calls this after a failed test as well. An answer left waiting by a test that returned
// early from a QVERIFY could otherwise be given to a dialog of the next test.
void TestMainWindowCommands::cleanup()
{
    CancelPendingAnswers();
}

void TestMainWindowCommands::menuOpensWhereRightButtonIsReleased()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    QStringList captions;
    // Separators are written as "-", so one comparison covers the captions, their order and the
    // grouping.
    for (const QAction *action : form->PopupMenu1->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(captions, (QStringList{"Новая", "Обновить", "Сохранить в файл", "Сделать обоями рабочего стола", "Плавность", "-",
                                    "Заголовок Окна : скрыть", "-", "Закрыть программу", "-", "?"}));

    // The press alone must leave the menu closed. The release opens it with its top left corner at
    // the released point, (120, 80) of Image1 in screen coordinates.
    const QPoint at(120, 80);
    QTest::mousePress(form->Image1, Qt::RightButton, {}, at);
    QVERIFY(!form->PopupMenu1->isVisible());
    QTest::mouseRelease(form->Image1, Qt::RightButton, {}, at);
    QTRY_VERIFY(form->PopupMenu1->isVisible());
    QCOMPARE(form->PopupMenu1->pos(), form->Image1->mapToGlobal(at));
    form->PopupMenu1->close();

    // The menu was closed just above, so if it is visible here the left button opened it. The
    // short wait gives a wrongly opened menu time to appear.
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, at);
    QTest::qWait(20);
    QVERIFY(!form->PopupMenu1->isVisible());
}

namespace {

// The first three are sent as key clicks, the last two as a QContextMenuEvent with the matching
// reason.
enum class Trigger { MenuKey, ShiftF10, F10, KeyboardContextEvent, MouseContextEvent };
// Where the pointer is: outside the window, over it, or over it without the
// window having been told (as on Wayland before the pointer first enters the
// window, while QCursor::pos() is stale), or entered into the window while
// QCursor::pos() still says elsewhere (KWin: (0,0) until the pointer moves).
enum class Pointer { Elsewhere, Over, OverUnannounced, EnteredUnmoved };

} // namespace

// The rows say whether the menu opens; where it opens is worked out in the test from pointerAt.
// The two rows that expect no menu guard against a plain F10 and against opening on the right
// button's press.
void TestMainWindowCommands::keyboardOpensMenu_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Pointer>("pointerAt");
    QTest::addColumn<bool>("opens");
    QTest::newRow("context-menu key, pointer elsewhere") << Trigger::MenuKey << Pointer::Elsewhere << true;
    QTest::newRow("context-menu key, pointer over the window") << Trigger::MenuKey << Pointer::Over << true;
    QTest::newRow("context-menu key, pointer never announced") << Trigger::MenuKey << Pointer::OverUnannounced << true;
    QTest::newRow("Shift+F10, pointer elsewhere") << Trigger::ShiftF10 << Pointer::Elsewhere << true;
    QTest::newRow("Shift+F10, pointer over the window") << Trigger::ShiftF10 << Pointer::Over << true;
    QTest::newRow("Shift+F10, pointer never announced") << Trigger::ShiftF10 << Pointer::OverUnannounced << true;
    QTest::newRow("Shift+F10, pointer entered, not moved") << Trigger::ShiftF10 << Pointer::EnteredUnmoved << true;
    QTest::newRow("F10 alone") << Trigger::F10 << Pointer::Elsewhere << false;
    // What a platform sends for the context-menu key besides the key press.
    QTest::newRow("keyboard context-menu event") << Trigger::KeyboardContextEvent << Pointer::Elsewhere << true;
    // The right button's press: the menu waits for the release.
    QTest::newRow("mouse context-menu event") << Trigger::MouseContextEvent << Pointer::Over << false;
}

// Sets the real cursor and what the window has been told about it separately, fires the trigger,
// then checks the menu's place. The menu belongs at the pointer if the window was last told that
// the pointer is over it, and otherwise at the window's centre.
void TestMainWindowCommands::keyboardOpensMenu()
{
    QFETCH(Trigger, trigger);
    QFETCH(Pointer, pointerAt);
    QFETCH(bool, opens);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    const QPoint elsewhere = form->frameGeometry().bottomRight() + QPoint(40, 40);
    const QPoint over = form->mapToGlobal(QPoint(150, 90));
    // EnteredUnmoved is left out on purpose: there the cursor really stays outside, and just the
    // enter event sent below says otherwise.
    const bool cursorOver = pointerAt == Pointer::Over || pointerAt == Pointer::OverUnannounced;
    const QPoint pointer = cursorOver ? over : elsewhere;
    QCursor::setPos(pointer);
    QTRY_COMPARE(QCursor::pos(), pointer);
    if (cursorOver) {
        // Waits until the enter caused by setPos() has arrived. If it came later, it could undo
        // the leave sent below for OverUnannounced.
        QTRY_VERIFY(form->underMouse());
    } else {
        // What a platform tells a window the pointer leaves (the offscreen
        // one does not, when the window showed under the pointer).
        QEvent leave(QEvent::Leave);
        // Sent to the window handle, as a platform's events are, so that Qt passes it on to the
        // widgets and updates underMouse(). For EnteredUnmoved it also makes the enter that
        // follows a real change of state.
        QApplication::sendEvent(form->windowHandle(), &leave);
    }
    if (pointerAt == Pointer::EnteredUnmoved) {
        // The local point (150, 90) and the global point agree with each other; it is
        // QCursor::pos() that still gives the place outside the window.
        QEnterEvent enter(QPointF(150, 90), QPointF(150, 90), over);
        QApplication::sendEvent(form->windowHandle(), &enter);
        QVERIFY(form->underMouse());
    }
    if (pointerAt == Pointer::OverUnannounced) {
        // The window is told the pointer has left; QCursor::pos() still
        // says it is over the window.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form->windowHandle(), &leave);
        QVERIFY(!form->underMouse());
        QCOMPARE(QCursor::pos(), pointer);
    }
    // What the window was last told, not where the cursor is. OverUnannounced counts as not over,
    // although QCursor::pos() lies inside the window, so its menu is expected at the centre.
    const bool pointerOver = pointerAt == Pointer::Over || pointerAt == Pointer::EnteredUnmoved;

    switch (trigger) {
    case Trigger::MenuKey:
        QTest::keyClick(form.operator->(), Qt::Key_Menu);
        break;
    case Trigger::ShiftF10:
        QTest::keyClick(form.operator->(), Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Trigger::F10:
        QTest::keyClick(form.operator->(), Qt::Key_F10);
        break;
    case Trigger::KeyboardContextEvent:
    case Trigger::MouseContextEvent: {
        const auto reason = trigger == Trigger::KeyboardContextEvent ? QContextMenuEvent::Keyboard
                                                                    : QContextMenuEvent::Mouse;
        // In the keyboard row the pointer is outside the window, so the event carries a position
        // outside it too. The menu is still expected at the centre, which shows that the event's
        // own position must not decide.
        QContextMenuEvent event(reason, form->mapFromGlobal(pointer), pointer);
        QApplication::sendEvent(form.operator->(), &event);
        break;
    }
    }

    if (!opens) {
        // There is no change to poll for when nothing should happen, so the test waits a fixed
        // time before looking.
        QTest::qWait(50);
        QVERIFY(!form->PopupMenu1->isVisible());
        return;
    }
    QTRY_VERIFY(form->PopupMenu1->isVisible());
    // For example, EnteredUnmoved expects the screen position of (150, 90), while Elsewhere and
    // OverUnannounced expect the middle of the window.
    QCOMPARE(form->PopupMenu1->pos(), pointerOver ? over : form->mapToGlobal(form->rect().center()));
    QTest::keyClick(form->PopupMenu1, Qt::Key_Escape);
    QTRY_VERIFY(!form->PopupMenu1->isVisible());
}

void TestMainWindowCommands::keyboardMenuAgain_data()
{
    QTest::addColumn<bool>("movedOver");
    QTest::newRow("the pointer away: at the centre again") << false;
    QTest::newRow("the pointer moved over the window since: at the pointer") << true;
}

// The second keyboard menu, after Qt's Enter at (0,0) that follows the first
// one's closing on Wayland, wherever the pointer is.
void TestMainWindowCommands::keyboardMenuAgain()
{
    QFETCH(bool, movedOver);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    // Starts with the pointer outside and the window told so, which puts the first menu at the
    // centre.
    QCursor::setPos(form->frameGeometry().bottomRight() + QPoint(40, 40));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->windowHandle(), &leave);
    const QPoint centre = form->mapToGlobal(form->rect().center());

    QTest::keyClick(form.operator->(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(form->PopupMenu1->isVisible());
    QCOMPARE(form->PopupMenu1->pos(), centre);
    QTest::keyClick(form->PopupMenu1, Qt::Key_Escape);
    QTRY_VERIFY(!form->PopupMenu1->isVisible());
    // If this enter were taken for a real pointer position, the second menu would open at the
    // window's top left corner.
    QEnterEvent afterPopup(QPointF(0, 0), QPointF(0, 0), form->mapToGlobal(QPointF(0, 0)));
    QApplication::sendEvent(form->windowHandle(), &afterPopup);
    // A real move after the enter does count: the second menu must then follow the pointer to
    // (150, 90) and not stay at the centre.
    if (movedOver)
        QTest::mouseMove(form->windowHandle(), QPoint(150, 90));

    QTest::keyClick(form.operator->(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(form->PopupMenu1->isVisible());
    QCOMPARE(form->PopupMenu1->pos(), movedOver ? form->mapToGlobal(QPoint(150, 90)) : centre);
    QTest::keyClick(form->PopupMenu1, Qt::Key_Escape);
    QTRY_VERIFY(!form->PopupMenu1->isVisible());
}

// Without stored settings the fill starts as clAqua to clBlue, and the dialog changes just its
// kind. The result must reach the dialog, the form, the picture and the settings.
void TestMainWindowCommands::newWithOkPaintsChosenFillAtCurrentSize()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    form->showNormal();
    form->resize(500, 360);
    // The new picture takes the size of the client area, so the resize must have reached Image1
    // before the command runs.
    QTRY_COMPARE(form->Image1->size(), QSize(500, 360));

    WhenModal(ModalOf<TDlgPattern>(), [](QWidget *w) {
        auto *dialog = static_cast<TDlgPattern *>(w);
        // No entry is selected without a stored kind: two steps down choose
        // the second, "horizontal".
        QTest::keyClick(dialog->CB1, Qt::Key_Down);
        // The first key goes from no selection to entry 0, the second to entry 1. That is
        // fkHorizontal, stored as Orientation=1.
        QTest::keyClick(dialog->CB1, Qt::Key_Down);
        dialog->OKBtn->click();
    });
    form->N7->trigger();

    const TFillSettings chosen{clAqua, clBlue, fkHorizontal};
    QCOMPARE(FillOf(*DlgPattern), chosen);
    QCOMPARE(FillOf(*form), chosen);
    QCOMPARE(form->Image1->Picture().size(), QSize(500, 360));
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(chosen, *form));
    QVERIFY(form.sandbox.settings().contains("Orientation=1"));
}

// Cancel discards the fill chosen in the dialog, but a preview saved from the dialog before that
// stays on disk, and its path stays in the settings.
void TestMainWindowCommands::newWithCancelChangesNothing()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=clRed\nBottomColor=clLime\nOrientation=3\n");
    form.start();
    const TFillSettings before = FillOf(*form);
    // This copy shares its data with the form's picture. Painting into the shared image would
    // detach it and change its cacheKey(), so the equal keys below show that the picture was
    // neither replaced nor repainted.
    const QImage picture = form->Image1->Picture();
    const QString preview = form.sandbox.path(QStringLiteral("preview.BMP"));

    SeenMessage create;
    WhenModal(ModalOf<TDlgPattern>(), [&](QWidget *w) {
        auto *dialog = static_cast<TDlgPattern *>(w);
        // Moves away from the stored kind, so that a choice leaking into the form would show in
        // FillOf(*form).
        QTest::keyClick(dialog->CB1, Qt::Key_Down);
        // Both answers are registered inside the dialog's own handler, before the click on
        // SpeedButton3, because that click blocks until the save is finished.
        AnswerMessageBox(create, QStringLiteral("Yes"));
        AnswerFileDialog(QStringLiteral("preview"));
        dialog->SpeedButton3->click();
        dialog->CancelBtn->click();
    });
    form->N7->trigger();

    QVERIFY(create.shown);
    QVERIFY(QFile::exists(preview));
    QCOMPARE(FillOf(*form), before);
    QCOMPARE(form->Image1->Picture().cacheKey(), picture.cacheKey());
    // Saving the preview writes NameFBMP_WALL to the settings but leaves the form's own file name
    // empty.
    QVERIFY(form->BmpFileName.isEmpty());
    const QByteArray settings = form.sandbox.settings();
    QVERIFY(settings.contains("Orientation=3"));
    QVERIFY(settings.contains("NameFBMP_WALL=" + preview.toUtf8()));
}

void TestMainWindowCommands::pictureKeepsItsMemoryWhileItsSizeStays()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=clRed\nBottomColor=clLime\nOrientation=3\n");
    form.start();
    // Keeps the bare address and not a QImage copy: a copy would share the data and force the next
    // painting to detach into new memory. The address is just compared, not read through.
    const uchar *pixels = form->Image1->Picture().constBits();

    // The same address alone would also fit a refresh that did nothing, so the contents are
    // compared as well.
    form->N5->trigger();
    QCOMPARE(form->Image1->Picture().constBits(), pixels);
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));

    WhenModal(ModalOf<TDlgPattern>(), [](QWidget *w) {
        auto *dialog = static_cast<TDlgPattern *>(w);
        // Home selects the first entry, fkVertical, in place of the stored kind 3. The colours
        // stay, and so must the buffer, since the size has not changed.
        QTest::keyClick(dialog->CB1, Qt::Key_Home);
        dialog->OKBtn->click();
    });
    form->N7->trigger();
    QCOMPARE(FillOf(*form), (TFillSettings{clRed, clLime, fkVertical}));
    QCOMPARE(form->Image1->Picture().constBits(), pixels);
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));

    // A new size gets a picture of its own, which the next Refresh keeps.
    form->showNormal();
    form->resize(333, 222);
    QTRY_COMPARE(form->Image1->size(), QSize(333, 222));
    // The first refresh makes the 333 by 222 picture; the address is taken after it, and the
    // second refresh must paint into the same memory.
    form->N5->trigger();
    const uchar *resized = form->Image1->Picture().constBits();
    form->N5->trigger();
    QCOMPARE(form->Image1->Picture().constBits(), resized);
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));

    // A picture that failed for want of rows leaves nothing behind.
    form->resize(333, 0);
    // With no rows the refresh ends in a message box and leaves a picture of height 0. Going back
    // to 333 by 222 then has to give a complete picture again.
    QTRY_COMPARE(form->Image1->size(), QSize(333, 0));
    SeenMessage error;
    AnswerMessageBox(error);
    form->N5->trigger();
    QVERIFY(error.shown);
    QCOMPARE(form->Image1->Picture().height(), 0);
    form->resize(333, 222);
    QTRY_COMPARE(form->Image1->size(), QSize(333, 222));
    form->N5->trigger();
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
}

// A name without an extension gets .BMP, while one typed with .png keeps it. The rows also differ
// in the key that closes the final message.
void TestMainWindowCommands::saveWritesPictureOfCurrentClientArea_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("closeKey");
    QTest::newRow("bare name gets .BMP, Esc closes the message") << "picture" << "picture.BMP" << int(Qt::Key_Escape);
    QTest::newRow("other extension still BMP data, Enter closes the message")
        << "picture.png" << "picture.png" << int(Qt::Key_Return);
}

// The window is resized without a refresh, so the old picture has the wrong size. Saving must
// paint a new one at 430 by 310 and write that one.
void TestMainWindowCommands::saveWritesPictureOfCurrentClientArea()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(int, closeKey);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings("TopColor=clRed\nBottomColor=clYellow\nOrientation=4\n");
    form.start();
    form->showNormal();
    form->resize(430, 310);
    QTRY_COMPARE(form->size(), QSize(430, 310));
    // The resize left the first picture as it was.
    QVERIFY(form->Image1->Picture().size() != QSize(430, 310));

    // The answers for the creation prompt, the file dialog and the final message are all
    // registered up front, since N6 runs through the three in a single trigger().
    SeenMessage create;
    SeenMessage ready;
    AnswerMessageBox(create, QStringLiteral("Yes"));
    AnswerFileDialog(typed);
    WhenModal(ModalOf<QMessageBox>(QStringLiteral("Corvel")), [&](QWidget *w) {
        ready.shown = true;
        ready.text = static_cast<QMessageBox *>(w)->text();
        ready.icon = static_cast<QMessageBox *>(w)->icon();
        ready.buttons = {static_cast<QMessageBox *>(w)->buttons().first()->text()};
        QTest::keyClick(w, Qt::Key(closeKey));
    });
    form->N6->trigger();

    QVERIFY(create.shown);
    QVERIFY(ready.shown);
    QCOMPARE(ready.text, QStringLiteral("Готово ..."));
    QCOMPARE(ready.icon, int(QMessageBox::NoIcon));
    QCOMPARE(ready.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);

    const QString path = form.sandbox.path(written);
    QCOMPARE(form->BmpFileName, path);
    QCOMPARE(form->SD1.FileName, path);
    // The format has to be recognised from the data: picture.png must be reported as bmp too.
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(430, 310));
    // QImage's comparison also looks at the pixel format, and the one the BMP reader picks may
    // differ, so the image is converted first.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), ExpectedPicture(FillOf(*form), *form));
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
    QVERIFY(form.sandbox.settings().contains("NameFBMP_WALL=" + path.toUtf8()));
}

// Answering No to the prompt must return to the file dialog, with nothing written and the picture
// not repainted.
void TestMainWindowCommands::decliningCreationKeepsSaveDialogOpen()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    const qint64 picture = form->Image1->Picture().cacheKey();
    SeenMessage declined;
    bool stillOpen = false;
    AnswerMessageBox(declined, QStringLiteral("No"));
    WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("declined"));
        // The prompt is opened and answered within this key click. When the click returns, the
        // file dialog should be the active modal widget again.
        QTest::keyClick(edit, Qt::Key_Return);
        stillOpen = QApplication::activeModalWidget() == w;
        // Without this the dialog would stay open and trigger() would not return.
        static_cast<QFileDialog *>(w)->reject();
    });
    form->N6->trigger();

    QVERIFY(declined.shown);
    QVERIFY(declined.text.contains(QStringLiteral("declined.BMP")));
    QVERIFY(stillOpen);
    QCOMPARE(form.sandbox.entries(), QStringList());
    QCOMPARE(form->Image1->Picture().cacheKey(), picture);
    QVERIFY(form->BmpFileName.isEmpty());
}

namespace {

// The step at which the save breaks: creating the file, storing the settings after the picture is
// written, or writing the picture's data.
enum class SaveTrouble { MissingFolder, SettingsFolderInTheWay, DiskFullOverExistingFile };

} // namespace

// %1 stands for the sandbox path, which ends in a slash. In the settings row picture.BMP remains
// on disk, because the picture is already written when storing its name fails.
void TestMainWindowCommands::saveFailures_data()
{
    QTest::addColumn<SaveTrouble>("trouble");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("entriesAfter");
    QTest::newRow("file cannot be created") << SaveTrouble::MissingFolder << "missing/picture"
                                            << "Cannot create file %1missing/picture.BMP." << QStringList();
    QTest::newRow("write fails, existing file kept") << SaveTrouble::DiskFullOverExistingFile << "existing"
                                                     << "Stream write error." << QStringList{"existing.BMP"};
    QTest::newRow("settings file cannot be written") << SaveTrouble::SettingsFolderInTheWay << "picture"
                                                     << "Unable to write to %1Corvel.ini."
                                                     << QStringList{"Corvel.ini", "picture.BMP"};
}

void TestMainWindowCommands::saveFailures()
{
    QFETCH(SaveTrouble, trouble);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, entriesAfter);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    const QByteArray existing("not replaced");
    // A folder with the settings file's name cannot be opened as a file, so the write to it fails.
    if (trouble == SaveTrouble::SettingsFolderInTheWay)
        QVERIFY(QDir(form.sandbox.path()).mkdir(QStringLiteral("Corvel.ini")));
    if (trouble == SaveTrouble::DiskFullOverExistingFile)
        form.sandbox.writeFile(QStringLiteral("existing.BMP"), existing);
    form.start();

    SeenMessage confirm;
    QList<SeenMessage> shown;
    // The same Yes serves the prompt to create a new file and the one about the file that already
    // exists.
    AnswerMessageBox(confirm, QStringLiteral("Yes"));
    AnswerFileDialog(typed);
    AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
    {
        // The limit is confined to this block, so the checks that follow run without it. In the
        // other rows the optional stays empty.
        std::optional<FileSizeLimit> fullDisk;
        if (trouble == SaveTrouble::DiskFullOverExistingFile) {
            // 65,536 bytes. The write fails only if the picture is larger; at three bytes a pixel
            // the limit is passed by 150 by 150 pixels, which take 67,500 bytes.
            fullDisk.emplace(64 * 1024);
            QVERIFY(fullDisk->isSet());
        }
        form->N6->trigger();
    }

    QVERIFY(confirm.shown);
    QCOMPARE(shown.size(), 1); // the error, and no "Готово ..."
    QCOMPARE(shown[0].icon, int(QMessageBox::Critical));
    QCOMPARE(shown[0].text, message.arg(form.sandbox.path()));
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    // The form takes the chosen name even when the save fails, but the settings must not record
    // it.
    QCOMPARE(form->BmpFileName, form.sandbox.path(typed + ".BMP"));
    QCOMPARE(form.sandbox.entries(), entriesAfter);
    if (trouble == SaveTrouble::DiskFullOverExistingFile)
        QCOMPARE(form.sandbox.readFile(QStringLiteral("existing.BMP")), existing);
    QVERIFY(!form.sandbox.settings().contains("NameFBMP_WALL"));
}

// The first pass hides the title bar, the second brings it back. The caption of N1 names what the
// next click will do, so it reads "скрыть" while the bar is shown.
void TestMainWindowCommands::titleBarToggleTwiceReturnsToStart()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    QVERIFY(form->TitleBarShown());

    for (const bool shown : {false, true}) {
        const qint64 before = form->Image1->Picture().cacheKey();
        form->N1->trigger();
        QCOMPARE(form->TitleBarShown(), shown);
        QCOMPARE(form->N1->text(), shown ? QStringLiteral("Заголовок Окна : скрыть") : QStringLiteral("Заголовок Окна : показать"));
        // The repaint may come after trigger() has returned, so the test waits for a new
        // cacheKey() before it compares size and contents.
        QTRY_VERIFY(form->Image1->Picture().cacheKey() != before);
        QVERIFY(form->isVisible());
        QVERIFY(form->isMaximized());
        QCOMPARE(form->Image1->Picture().size(), form->size());
        QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    }
}

void TestMainWindowCommands::closeEndsProgram()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    // Run as the program runs: the event loop ends when the window closes.
    QTimer::singleShot(0, form->N3, &QAction::trigger);
    // If closing the window does not end the loop, this ends it after five seconds with code 1, so
    // the test fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    giveUp.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!form->isVisible());
}

// The OK button and Enter accept the box, the title bar's close button rejects it. Esc has no row,
// as the test presses it first in each run.
void TestMainWindowCommands::aboutBox_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("title bar close button") << "close" << int(QDialog::Rejected);
}

void TestMainWindowCommands::aboutBox()
{
    QFETCH(QString, closeBy);
    QFETCH(int, result);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    // True when the box was still open after Esc, which must not close it.
    bool leftOpenByEsc = false;
    WhenModal(ModalOf<TAboutBox>(), [&](QWidget *w) {
        auto *box = static_cast<TAboutBox *>(w);
        QTest::keyClick(box, Qt::Key_Escape);
        leftOpenByEsc = box->isVisible();
        if (closeBy == u"ok")
            box->OKButton->click();
        else if (closeBy == u"enter")
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->close();
    });
    form->N8->trigger();
    QVERIFY(leftOpenByEsc);
    QVERIFY(!AboutBox->isVisible());
    // AboutBox is hidden on closing and not deleted, so its result and its widgets can still be
    // read here.
    QCOMPARE(AboutBox->result(), result);

    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
    QCOMPARE(AboutBox->size(), TAboutBox::ClientSize);
    QCOMPARE(AboutBox->ProductName->text(), QStringLiteral("Corvel"));
    QCOMPARE(AboutBox->ProgramIcon->geometry(), QRect(8, 8, 65, 57));
    QCOMPARE(AboutBox->Label2->text(), AboutBox->Label1->text());
    // Label2 repeats the text of Label1 one pixel further right, at the same height and size.
    QCOMPARE(AboutBox->Label2->geometry(), AboutBox->Label1->geometry().translated(1, 0));
    QVERIFY(AboutBox->OKButton->isDefault());
}

// The class is declared in a .cpp file, so the moc output has to be included below for its slots
// to be found.
QTEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindow_commands.moc"
