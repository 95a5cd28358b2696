#include "widgets/Application.h"
#include "testutil/ModalAnswer.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

// The message box and the error box are wide enough for a title bar to show
// their caption between its buttons. (Their place on the screen needs a
// window manager: e2e_corvel checks it.)
class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void wideEnoughForCaption_data();
    void wideEnoughForCaption();
};

void TestMessageBox::initTestCase()
{
    TApplication::SetTitle(QStringLiteral("Corvel"));
}

void TestMessageBox::cleanup()
{
    CancelPendingAnswers();
}

void TestMessageBox::wideEnoughForCaption_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("message") << false << QStringLiteral("Готово ...");
    QTest::newRow("error") << true << QStringLiteral("Stream write error");
}

void TestMessageBox::wideEnoughForCaption()
{
    QFETCH(bool, error);
    QFETCH(QString, text);
    int width = 0;
    QFont font;
    WhenModal(ModalOf<QMessageBox>(), [&](QWidget *w) {
        width = w->frameGeometry().width();
        font = w->font();
        static_cast<QMessageBox *>(w)->buttons().first()->click();
    });
    if (error)
        TApplication::ShowException(text);
    else
        ShowMessage(text);

    // A title bar centres its caption, with the window icon on one side and
    // three buttons on the other, each a square of the bar's height.
    font.setBold(true);
    const QFontMetrics caption(font);
    QVERIFY2(width >= caption.horizontalAdvance(QStringLiteral("Corvel")) + 6 * caption.height(),
             qPrintable(QString::number(width)));
    // Qt's own title bar on Wayland (mutter) draws the caption at 14 pixels,
    // centred on the frame (3 pixels each side) as if it had the
    // application's width, and clips it 77 pixels before the frame's right
    // edge.
    QFont drawnFont = QGuiApplication::font();
    drawnFont.setPixelSize(14);
    const int drawn = QFontMetrics(drawnFont).horizontalAdvance(QStringLiteral("Corvel"));
    const int centred = QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Corvel"));
    const int frame = width + 6;
    QVERIFY2((frame - centred) / 2 + drawn <= frame - 77, qPrintable(QString::number(width)));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
