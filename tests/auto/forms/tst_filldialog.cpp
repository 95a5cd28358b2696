/*
 * Opens the fill selection dialog over a fresh program folder for each test and checks what it
 * shows, returns and stores. Settings are written first, since the dialog reads them when it is
 * executed and not when it is built. Run then enters the modal loop, where a lambda works the
 * widgets and copies out what it sees, and most checks follow once Run has returned: a failing
 * check inside the lambda would leave only the lambda. Answers to nested dialogs are set up before
 * the click or key that opens them, because the opening call may not return until they are closed.
 */
#include "FillDialogDriver.h"
#include "forms/Dlgptrn.h"
#include "platform/Exceptions.h"
#include "widgets/BitButton.h"
#include "widgets/Image.h"
#include "settings/IniAccess.h"
#include "settings/SettingsKeys.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ModalAnswer.h"
#include "testutil/PrivateHome.h"
#include "testutil/Sandbox.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace FillDialogDriver;

// The fill selection dialog, driven through its real widgets; the colour and
// save dialogs and the message boxes it opens are answered from the test.
class TestFillDialog : public QObject {
    Q_OBJECT

public:
    explicit TestFillDialog(const PrivateHome &) {}

private slots:
    void init();
    void cleanup();

    void firstOpeningWithoutSettings();
    void layout();
    void captionsSitWhereButtonsAndGroupBoxesPutThem();
    void keysCloseTheDialog_data();
    void keysCloseTheDialog();
    void speedButtonShortcuts_data();
    void speedButtonShortcuts();
    void centredFirstThenWhereLeft();
    void choosingAnEntryRepaints_data();
    void choosingAnEntryRepaints();
    void storedKindOutOfRange_data();
    void storedKindOutOfRange();
    void colourChoice_data();
    void colourChoice();
    void okWithoutChangesStoresAllThree();
    void cancelStoresNothing();
    void systemColourSwatchAndPreview();
    void systemColoursFollowTheLivePalette();
    void savedPreview();
    void badStoredColourFailsBeforeShowing();
    void failedSettingsWriteAfterOk();
    void previewThatCannotBeCreated();

private:
    // The swatches are plain labels, and their colour is the Window role of their own palette.
    static QColor swatchColour(const QLabel *swatch) { return swatch->palette().color(QPalette::Window); }
    // Reads the settings file of the current sandbox. The tests count on an empty string for a key
    // that was never written.
    QString stored(const QString &key) const { return ReadIniString(SettingsKeys::Section, key); }

    // The order matters: members are destroyed last to first, so the dialog goes before the folder
    // it works in.
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<TDlgPattern> m_dialog;
};

// Qt Test runs this before every test function and every data row, so no row sees the dialog
// position, fill or files of another. If the sandbox is not valid, QVERIFY returns before a dialog
// is made, and Qt Test skips the test function.
void TestFillDialog::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    QVERIFY(m_sandbox->isValid());
    m_dialog = std::make_unique<TDlgPattern>();
}

// The same order as the members would be destroyed in: the dialog first, then its folder.
void TestFillDialog::cleanup()
{
    m_dialog.reset();
    m_sandbox.reset();
}

void TestFillDialog::firstOpeningWithoutSettings()
{
    // Starts at 0 and not at -1, so that the check below cannot pass unless the lambda has really
    // read the list.
    int selected = 0;
    QColor top, bottom;
    QImage preview;
    const bool ok = Run(*m_dialog, [&] {
        selected = m_dialog->CB1->currentIndex();
        top = swatchColour(m_dialog->LabelColor1);
        bottom = swatchColour(m_dialog->LabelColor2);
        preview = m_dialog->Image1->Picture();
    }, Close::Cancel);

    QVERIFY(!ok);
    // Without settings the list has no entry selected, although Orientation is already fkVertical
    // and the preview is painted that way.
    QCOMPARE(selected, -1);
    QCOMPARE(top, QColor(0, 255, 255));
    QCOMPARE(bottom, QColor(0, 0, 255));
    QCOMPARE(m_dialog->Orientation, fkVertical);
    QCOMPARE(preview.size(), QSize(630, 378));
    QCOMPARE(preview, ExpectedPreview({clAqua, clBlue, fkVertical}));
    // The ramp runs over 499 rows, so the 378 rows shown start at aqua and
    // end about three quarters of the way to blue.
    QCOMPARE(preview.pixel(300, 2), qRgb(0, 253, 255));
    // Green falls from 255 to 0 over the ramp: at row 377 it is 255 - 255 * 377 / 499, about 62.3,
    // hence 62.
    QCOMPARE(preview.pixel(300, 377), qRgb(0, 62, 255));
    // Opening and cancelling must not create even an empty settings file.
    QVERIFY(m_sandbox->entries().isEmpty());
}

void TestFillDialog::layout()
{
    QWidget *focused = nullptr;
    QList<QWidget *> tabChain;
    Run(*m_dialog, [&] {
        focused = QApplication::focusWidget();
        QWidget *w = focused;
        // Notes the focused widget before each Tab, so the chain starts with the widget that had
        // the focus on opening. It must run while the dialog is open, as there is no focus to
        // follow afterwards.
        for (int i = 0; i < 3; ++i) {
            tabChain << w;
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
    }, Close::Cancel);

    TDlgPattern &d = *m_dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Выбор градиентной заливки"));
    QCOMPARE(d.size(), QSize(634, 462));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(d.font().bold());
    QCOMPARE(d.font().pixelSize(), 11);
    QCOMPARE(d.GroupBox1->title(), QStringLiteral("Заливка : "));
    QCOMPARE(d.GroupBox1->geometry(), QRect(0, 0, 634, 395));
    // The picture leaves 2 pixels of the group box free on three sides: 2 + 630 + 2 = 634 across,
    // and 15 + 378 + 2 = 395 down. The 15 pixels on top make room for the caption.
    QCOMPARE(d.Image1->geometry(), QRect(2, 15, 630, 378));
    QCOMPARE(d.Label1->text(), QStringLiteral("Тип заливки = "));
    QCOMPARE(d.CB1->geometry(), QRect(176, 400, 225, 21));
    QVERIFY(!d.CB1->isEditable());
    QStringList entries;
    for (int i = 0; i < d.CB1->count(); ++i)
        entries << d.CB1->itemText(i);
    QCOMPARE(entries, (QStringList{"Вертикально", "Горизонтально", "Диагональ (слева-сверху)",
                                   "Диагональ (справа-сверху)", "Диагональ (слева-снизу)", "Диагональ (справа-снизу)"}));
    const QList<std::pair<QToolButton *, QString>> speedButtons = {
        {d.SpeedButton1, "Цвет N 1"}, {d.SpeedButton2, "Цвет N 2"}, {d.SpeedButton3, "Сохранить, как файл"}};
    for (const auto &[button, caption] : speedButtons) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->autoRaise());
    }
    const QIcon glyph = d.SpeedButton3->icon();
    // The glyph must look different when disabled; equal images would mean that the icon shows no
    // disabled state.
    QVERIFY(glyph.pixmap(16, QIcon::Normal).toImage() != glyph.pixmap(16, QIcon::Disabled).toImage());
    QCOMPARE(d.LabelColor1->geometry(), QRect(416, 424, 97, 13));
    QCOMPARE(d.LabelColor2->geometry(), QRect(528, 424, 97, 13));
    QCOMPARE(d.OKBtn->text(), QStringLiteral("OK"));
    QCOMPARE(d.CancelBtn->text(), QStringLiteral("Cancel"));
    QVERIFY(!d.OKBtn->icon().isNull() && !d.CancelBtn->icon().isNull());
    QCOMPARE(focused, d.OKBtn);
    // The three speed buttons refuse the focus, so Tab passes them by and goes from OK to Cancel
    // to the list.
    QCOMPARE(tabChain, (QList<QWidget *>{d.OKBtn, d.CancelBtn, d.CB1}));
}

namespace {

// The columns, left to right, in which image has a pixel much darker than
// its middle row's first, taken as the background: where text and glyphs
// are, away from a frame `inset` pixels wide.
QList<int> darkColumns(const QImage &image, int inset)
{
    // The sampled pixel has to be background. If text or a frame lay there, the threshold would be
    // taken from the wrong colour and the columns found would be meaningless.
    const QColor background = image.pixelColor(inset, image.height() / 2);
    QList<int> columns;
    for (int x = inset; x < image.width() - inset; ++x)
        for (int y = inset; y < image.height() - inset; ++y)
            if (image.pixelColor(x, y).lightness() < background.lightness() - 100) {
                // One dark pixel is enough. Leaving the inner loop here lists each column once and
                // in rising order, so first() and last() are the edges of the content; the list is
                // empty when nothing is dark.
                columns << x;
                break;
            }
    return columns;
}

} // namespace

void TestFillDialog::captionsSitWhereButtonsAndGroupBoxesPutThem()
{
    // The save button's glyph and caption sit together in its middle.
    const QImage button = m_dialog->SpeedButton3->grab().toImage();
    // An inset of 3 keeps the button's own border out of the search. The dialog is never opened in
    // this test, as grab() also renders a hidden widget.
    const QList<int> content = darkColumns(button, 3);
    QVERIFY(!content.isEmpty());
    const int leftGap = content.first();
    // Counts the free columns right of the content, as leftGap does on the left. In a button 100
    // wide with content in columns 10 to 89 both are 10. Two pixels of difference are allowed for
    // rounding and glyph shapes.
    const int rightGap = button.width() - 1 - content.last();
    QVERIFY2(qAbs(leftGap - rightGap) <= 2, qPrintable(QStringLiteral("gaps %1 and %2").arg(leftGap).arg(rightGap)));

    // The group box caption keeps a group box caption's inset.
    const QImage caption = m_dialog->GroupBox1->grab(QRect(0, 0, 200, 14)).toImage();
    // With no inset, a dark frame line at the left edge would count as text. The strip is 14 rows
    // high and so ends above the picture, which starts at row 15.
    const QList<int> text = darkColumns(caption, 0);
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.first() >= 8 && text.first() <= 10, qPrintable(QString::number(text.first())));
}

void TestFillDialog::keysCloseTheDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Enter presses OK") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc presses Cancel") << int(Qt::Key_Escape) << false;
}

void TestFillDialog::keysCloseTheDialog()
{
    QFETCH(int, key);
    QFETCH(bool, accepted);
    // The key goes to whichever widget has the focus, as a real key press would, and has to close
    // the dialog by itself, hence ByWhileOpen.
    const bool result = Run(*m_dialog, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); },
                            Close::ByWhileOpen);
    QCOMPARE(result, accepted);
    // The sandbox starts without settings, so a stored orientation shows that the fill was
    // written. That must happen for Enter and not for Esc.
    QCOMPARE(!stored(SettingsKeys::Orientation).isEmpty(), accepted);
}

void TestFillDialog::speedButtonShortcuts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("opens");
    QTest::newRow("top colour by Alt+1") << "SpeedButton1" << QKeyCombination(Qt::AltModifier, Qt::Key_1)
                                         << "Цвет N 1 (Alt+1)" << "Select Color";
    QTest::newRow("bottom colour by Alt+2") << "SpeedButton2" << QKeyCombination(Qt::AltModifier, Qt::Key_2)
                                            << "Цвет N 2 (Alt+2)" << "Select Color";
    QTest::newRow("save the preview by Ctrl+S") << "SpeedButton3" << QKeyCombination(Qt::ControlModifier, Qt::Key_S)
                                                << "Сохранить, как файл (Ctrl+S)"
                                                << "Сохранить заливку, как файл-картинку";
}

void TestFillDialog::speedButtonShortcuts()
{
    QFETCH(QString, button);
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, toolTip);
    QFETCH(QString, opens);
    QString opened;
    Run(*m_dialog, [&] {
        // The fill dialog is modal too, so the condition leaves it out; otherwise the handler
        // could take it for the dialog that the shortcut opens and reject it.
        WhenModal([this](QWidget *w) { return w != m_dialog.get(); }, [&](QWidget *w) {
            opened = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        QTest::keyClick(m_dialog.get(), keys.key(), keys.keyboardModifiers());
        // Waits for the handler to have run. If nothing opens, this records the failure and leaves
        // the lambda, and Run can still close the dialog.
        QTRY_VERIFY(!opened.isNull());
    }, Close::Cancel);
    QCOMPARE(opened, opens);
    QCOMPARE(m_dialog->findChild<QToolButton *>(button)->toolTip(), toolTip);
}

void TestFillDialog::centredFirstThenWhereLeft()
{
    QRect outer;
    Run(*m_dialog, [&] {
        // pos() is the corner of the window with its frame, so it is paired with the outer size
        // and not with size(), which leaves the frame out.
        outer = QRect(m_dialog->pos(), TDlgPattern::OuterSize);
        m_dialog->move(40, 30);
    }, Close::Cancel);
    QCOMPARE(outer.center(), m_dialog->screen()->geometry().center());

    QPoint second;
    Run(*m_dialog, [&] { second = m_dialog->pos(); }, Close::Cancel);
    // The same dialog object is run again: only the first opening centres it, later ones keep the
    // place where the user left it.
    QCOMPARE(second, QPoint(40, 30));
}

void TestFillDialog::choosingAnEntryRepaints_data()
{
    QTest::addColumn<int>("kind");
    const char *names[] = {"vertical", "horizontal", "top left", "top right", "bottom left", "bottom right"};
    for (int kind = 0; kind < 6; ++kind)
        QTest::newRow(names[kind]) << kind;
}

void TestFillDialog::choosingAnEntryRepaints()
{
    QFETCH(int, kind);
    // Always differs from the entry to be chosen, so that each choice is a real change: kind 2
    // starts from 3, and kind 5 wraps round to 0.
    const int storedKind = (kind + 1) % 6;
    m_sandbox->writeSettings(QByteArray("TopColor=clRed\nBottomColor=clLime\nOrientation=") +
                             QByteArray::number(storedKind) + '\n');
    QImage before, after;
    TFillKind orientation = 0;
    Run(*m_dialog, [&] {
        before = m_dialog->Image1->Picture();
        ChooseEntry(*m_dialog->CB1, kind);
        after = m_dialog->Image1->Picture();
        // Read while the dialog is open, to show that a choice takes effect at once and does not
        // wait for OK.
        orientation = m_dialog->Orientation;
    }, Close::Cancel);

    QCOMPARE(before, ExpectedPreview({clRed, clLime, TFillKind(storedKind)}));
    QCOMPARE(orientation, TFillKind(kind));
    QCOMPARE(after, ExpectedPreview({clRed, clLime, TFillKind(kind)}));
}

void TestFillDialog::storedKindOutOfRange_data()
{
    QTest::addColumn<QByteArray>("storedKind");
    QTest::addColumn<int>("shownKind");
    QTest::newRow("above the kinds paints as bottom right") << QByteArray("9") << 5;
    QTest::newRow("negative paints as vertical") << QByteArray("-2") << 0;
}

void TestFillDialog::storedKindOutOfRange()
{
    QFETCH(QByteArray, storedKind);
    QFETCH(int, shownKind);
    m_sandbox->writeSettings("TopColor=clYellow\nBottomColor=clNavy\nOrientation=" + storedKind + '\n');
    int selected = 0;
    QImage preview;
    const bool ok = Run(*m_dialog, [&] {
        // A stored kind outside 0 to 5 selects no entry, while the preview is painted with the
        // nearest kind: 9 paints as 5, and -2 as 0.
        selected = m_dialog->CB1->currentIndex();
        preview = m_dialog->Image1->Picture();
        ChooseEntry(*m_dialog->CB1, fkTopRight);
    }, Close::OK);

    QVERIFY(ok);
    QCOMPARE(selected, -1);
    QCOMPARE(preview, ExpectedPreview({clYellow, clNavy, TFillKind(shownKind)}));
    // Choosing an entry replaces the bad number, so OK writes 3, the number of fkTopRight, and not
    // the 9 or -2 that was read.
    QCOMPARE(stored(SettingsKeys::Orientation), QStringLiteral("3"));
}

void TestFillDialog::colourChoice_data()
{
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("top colour chosen") << false << true;
    QTest::newRow("top colour cancelled") << false << false;
    QTest::newRow("bottom colour chosen") << true << true;
    QTest::newRow("bottom colour cancelled") << true << false;
}

void TestFillDialog::colourChoice()
{
    QFETCH(bool, bottom);
    QFETCH(bool, confirm);
    m_sandbox->writeSettings("TopColor=clMaroon\nBottomColor=clTeal\nOrientation=2\n");
    const QColor pick(10, 20, 30);
    QColor preset, swatch;
    QImage preview;
    TFillSettings fill;
    Run(*m_dialog, [&] {
        // The callback sees the colour dialog before the pick is set, so preset is the colour that
        // the fill dialog handed over.
        AnswerColorDialog({pick, confirm}, [&](QColorDialog &cd) { preset = cd.currentColor(); });
        QTest::mouseClick(bottom ? m_dialog->SpeedButton2 : m_dialog->SpeedButton1, Qt::LeftButton);
        swatch = swatchColour(bottom ? m_dialog->LabelColor2 : m_dialog->LabelColor1);
        preview = m_dialog->Image1->Picture();
        fill = FillOf(*m_dialog);
    }, Close::Cancel);

    const TColor before = bottom ? clTeal : clMaroon;
    QCOMPARE(preset, QColor::fromRgb(ColorToRgb(before)));
    TFillSettings expected{clMaroon, clTeal, fkTopLeft};
    // The conditional yields the field itself and not a copy, so only the chosen end of the
    // expected fill changes. After a cancelled colour dialog the expected fill stays as stored.
    if (confirm)
        (bottom ? expected.BottomColor : expected.TopColor) = RGBColor(10, 20, 30);
    QCOMPARE(fill, expected);
    QCOMPARE(swatch, confirm ? pick : QColor::fromRgb(ColorToRgb(before)));
    QCOMPARE(preview, ExpectedPreview(expected));
}

void TestFillDialog::okWithoutChangesStoresAllThree()
{
    QVERIFY(Run(*m_dialog, [] {}, Close::OK));
    // Colours that have a name are stored by that name, and the defaults are written out although
    // no key existed before.
    QCOMPARE(stored(SettingsKeys::TopColor), QStringLiteral("clAqua"));
    QCOMPARE(stored(SettingsKeys::BottomColor), QStringLiteral("clBlue"));
    QCOMPARE(stored(SettingsKeys::Orientation), QStringLiteral("0"));
    QCOMPARE(FillOf(*m_dialog), (TFillSettings{clAqua, clBlue, fkVertical}));
}

void TestFillDialog::cancelStoresNothing()
{
    m_sandbox->writeSettings("TopColor=clRed\nBottomColor=clGreen\nOrientation=4\n");
    // The whole file is kept as bytes, so even a rewrite with equal values in another layout would
    // be noticed.
    const QByteArray settings = m_sandbox->settings();
    const bool ok = Run(*m_dialog, [&] {
        ChooseEntry(*m_dialog->CB1, fkHorizontal);
        AnswerColorDialog({QColor(1, 2, 3)});
        QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    }, Close::Cancel);
    QVERIFY(!ok);
    QCOMPARE(m_sandbox->settings(), settings);

    // Opens the same dialog object again. The horizontal kind and the top colour picked before
    // Cancel must be gone, with the stored red, green and kind 4 back in their place.
    int selected = -1;
    QColor top;
    QImage preview;
    Run(*m_dialog, [&] {
        selected = m_dialog->CB1->currentIndex();
        top = swatchColour(m_dialog->LabelColor1);
        preview = m_dialog->Image1->Picture();
    }, Close::Cancel);
    QCOMPARE(selected, 4);
    QCOMPARE(top, QColor(255, 0, 0));
    QCOMPARE(preview, ExpectedPreview({clRed, clGreen, fkBottomLeft}));
}

void TestFillDialog::systemColourSwatchAndPreview()
{
    m_sandbox->writeSettings("TopColor=clBtnFace\nBottomColor=clBtnFace\nOrientation=0\n");
    QColor swatch, preset;
    QImage preview;
    Run(*m_dialog, [&] {
        swatch = swatchColour(m_dialog->LabelColor1);
        preview = m_dialog->Image1->Picture();
        AnswerColorDialog({Qt::black, false}, [&](QColorDialog &cd) { preset = cd.currentColor(); });
        QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    }, Close::Cancel);

    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(swatch, buttonFace);
    QCOMPARE(preset, buttonFace);
    // The swatch and the colour dialog show clBtnFace as the palette's button colour, but the
    // preview is painted as 15, 0, 0. Both ends of the ramp are the same colour, so any pixel
    // inside the frame would do.
    QCOMPARE(preview.pixel(300, 200), qRgb(15, 0, 0));
    // The fill keeps the symbolic clBtnFace; showing it as a real colour must not replace it.
    QCOMPARE(m_dialog->TopColor, clBtnFace);
}

void TestFillDialog::systemColoursFollowTheLivePalette()
{
    const QPalette standard = QApplication::palette();
    // The palette belongs to the whole application. The guard puts it back even when a failing
    // QCOMPARE returns early, so that later tests see the standard colours.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(standard); });
    QPalette themed = standard;
    themed.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    themed.setColor(QPalette::Active, QPalette::Dark, QColor(40, 50, 60));
    // The dialog was already built in init() under the standard palette, so the new colours appear
    // only if they are looked up when it opens.
    QApplication::setPalette(themed);
    m_sandbox->writeSettings("TopColor=clBtnFace\nBottomColor=clBlue\nOrientation=0\n");
    QColor swatch;
    QImage preview;
    Run(*m_dialog, [&] {
        swatch = swatchColour(m_dialog->LabelColor1);
        preview = m_dialog->Image1->Picture();
    }, Close::Cancel);

    QCOMPARE(swatch, QColor(10, 20, 30));
    // The frame's left and top edges are clBtnShadow, the palette's dark shade.
    QCOMPARE(preview.pixel(0, 200), qRgb(40, 50, 60));
    QCOMPARE(preview.pixel(300, 0), qRgb(40, 50, 60));
}

void TestFillDialog::savedPreview()
{
    m_sandbox->writeSettings("TopColor=clRed\nBottomColor=clBlue\nOrientation=5\n");
    const QByteArray before = m_sandbox->settings();
    const QString fileName = m_sandbox->path(QStringLiteral("preview.BMP"));
    SeenMessage create;
    QImage preview;
    bool stillOpen = false;
    Run(*m_dialog, [&] {
        ChooseEntry(*m_dialog->CB1, fkTopLeft);
        preview = m_dialog->Image1->Picture();
        WhenModal(ModalOf<QFileDialog>(QStringLiteral("Сохранить заливку, как файл-картинку")), [&](QWidget *w) {
            // Set up before Return is pressed below, because that key press brings up the question
            // whether to create the file.
            AnswerMessageBox(create, QStringLiteral("Yes"));
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setText(QStringLiteral("preview"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(m_dialog->SpeedButton3, Qt::LeftButton);
        stillOpen = m_dialog->isVisible();
    }, Close::Cancel);

    QVERIFY(create.shown);
    QVERIFY(stillOpen);
    QCOMPARE(m_dialog->BmpFileName, fileName);
    QImage saved(fileName, "BMP");
    QCOMPARE(saved.size(), QSize(630, 378));
    // Images of different formats never compare equal, so the loaded file is converted first. The
    // preview holds the kind chosen in the dialog, not the stored one.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), preview);
    QCOMPARE(stored(SettingsKeys::LastPicture), fileName);
    // Saving the picture records its name but not the fill: the stored kind is still 5 although
    // kind 2 was chosen, and the dialog was then cancelled.
    QCOMPARE(stored(SettingsKeys::Orientation), QStringLiteral("5"));
    // The earlier settings must stand unchanged at the start of the file, with the picture's name
    // added after them.
    QVERIFY(m_sandbox->settings().startsWith(before));
}

void TestFillDialog::badStoredColourFailsBeforeShowing()
{
    m_sandbox->writeSettings("TopColor=clNotAColour\n");
    // Should the dialog open after all, it is closed again so the run goes on.
    bool shown = false;
    // Runs only if Execute enters an event loop. When Execute throws at once, the timer is
    // destroyed with this function and never fires, so shown stays false.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&] {
        shown = m_dialog->isVisible();
        m_dialog->reject();
    });
    guard.start(2000);
    QVERIFY_THROWS_EXCEPTION(EConvertError, m_dialog->Execute());
    QVERIFY(!shown);
    QVERIFY(!m_dialog->isVisible());
}

void TestFillDialog::failedSettingsWriteAfterOk()
{
    // A folder in the place of the settings file makes writing fail whatever rights the test runs
    // with, while the dialog can still open with its defaults.
    QVERIFY(QDir(m_sandbox->path()).mkdir(QStringLiteral("Corvel.ini")));
    try {
        Run(*m_dialog, [] {}, Close::OK);
        // Reached only if Execute returns normally; the exception has to come out through Run to
        // the caller.
        QFAIL("Execute returned although the fill could not be stored");
    } catch (const EIniFileException &e) {
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1").arg(m_sandbox->settingsPath()));
    }
}

void TestFillDialog::previewThatCannotBeCreated()
{
    // The folder "missing" does not exist, so the file cannot be created there even after the user
    // agrees.
    const QString fileName = m_sandbox->path(QStringLiteral("missing/pic.BMP"));
    SeenMessage create, error;
    bool stillOpen = false;
    Run(*m_dialog, [&] {
        WhenModal(ModalOf<QFileDialog>(), [&](QWidget *w) {
            // Three dialogs follow one another: the file dialog, the question and the error. The
            // question is answered by hand here because the answer to the error has to be set up
            // before Yes is clicked.
            WhenModal(ModalOf<QMessageBox>(QStringLiteral("Create File")), [&](QWidget *box) {
                create.shown = true;
                AnswerMessageBox(error);
                ButtonWithText(box, QStringLiteral("Yes"))->click();
            });
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setText(fileName);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(m_dialog->SpeedButton3, Qt::LeftButton);
        stillOpen = m_dialog->isVisible();
    }, Close::Cancel);

    QVERIFY(create.shown);
    QVERIFY(error.shown);
    QCOMPARE(error.title, QStringLiteral("Corvel"));
    QCOMPARE(error.text, QStringLiteral("Cannot create file %1.").arg(fileName));
    QCOMPARE(error.icon, int(QMessageBox::Critical));
    QVERIFY(stillOpen);
    // The name stays with the dialog even though the file could not be created.
    QCOMPARE(m_dialog->BmpFileName, fileName);
    // Neither the missing folder nor a settings file has appeared, so a failed save does not
    // record a last picture.
    QVERIFY(m_sandbox->entries().isEmpty());
}

CORVEL_GUI_TEST_MAIN(TestFillDialog)
#include "tst_filldialog.moc"
