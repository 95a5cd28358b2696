#include "FillDialogDriver.h"
#include "FormUnderTest.h"
#include "forms/Dlgptrn.h"
#include "widgets/BitButton.h"
#include "testutil/ModalAnswer.h"
#include "testutil/PrivateHome.h"
#include "testutil/Sandbox.h"
#include "testutil/ScopedVariable.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace FillDialogDriver;

// What the user reads in their own language, run by ctest once in C and once
// in Russian: the standard buttons take the platform's captions, and the
// program's English sentences (prompts, error messages) its translation; a
// prompt's title is never cut. The windows' own Russian captions never change
// (tst_filldialog).
class TestLanguage : public QObject {
    Q_OBJECT

public:
    explicit TestLanguage(const PrivateHome &) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fillDialogButtons();
    void createPromptAndErrorOfThePreviewSave();
    void wallpaperFailure();

private:
    // The texts of the language the test runs in.
    struct Texts {
        QString ok, cancel, yes, no;
        QString createPrompt; // of "new.BMP"
        QString createTitle;
        QString cannotCreate; // %1: the file
        QString noWayToSetTheBackground; // with no bus, no X display, no sway
    };
    Texts m_texts;
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<TDlgPattern> m_dialog;
};

void TestLanguage::initTestCase()
{
    const QString language = QLocale::languageToCode(QLocale().language());
    if (language == QLatin1String("ru")) {
        m_texts = {QStringLiteral("OK"), QStringLiteral("Отмена"), QStringLiteral("Да"), QStringLiteral("Нет"),
                   QStringLiteral("new.BMP не существует.\nСоздать этот файл?"), QStringLiteral("Создание файла"),
                   QStringLiteral("Не удаётся создать файл %1."),
                   QStringLiteral("Испробовано: его портал рабочего стола и шина D-Bus: нет сеансовой шины D-Bus (не "
                                  "задана переменная DBUS_SESSION_BUS_ADDRESS); корневое окно X: нет дисплея X "
                                  "(переменная DISPLAY не задана)")};
    } else if (language == QLatin1String("C") || language == QLatin1String("en")) {
        m_texts = {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Yes"), QStringLiteral("No"),
                   QStringLiteral("new.BMP does not exist.\nDo you want to create it?"), QStringLiteral("Create File"),
                   QStringLiteral("Cannot create file %1."),
                   QStringLiteral("Испробовано: its desktop portal and bus: there is no session bus "
                                  "(DBUS_SESSION_BUS_ADDRESS is not set); the X root window: there is no X display "
                                  "(DISPLAY is not set)")};
    } else {
        QSKIP(qPrintable(QStringLiteral("no texts known for the language \"%1\"").arg(language)));
    }
}

void TestLanguage::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    QVERIFY(m_sandbox->isValid());
    m_dialog = std::make_unique<TDlgPattern>();
}

void TestLanguage::cleanup()
{
    CancelPendingAnswers();
    m_dialog.reset();
    m_sandbox.reset();
}

void TestLanguage::fillDialogButtons()
{
    QCOMPARE(m_dialog->OKBtn->text(), m_texts.ok);
    QCOMPARE(m_dialog->CancelBtn->text(), m_texts.cancel);
}

void TestLanguage::createPromptAndErrorOfThePreviewSave()
{
    const QString folder = m_sandbox->path(QStringLiteral("missing"));
    SeenMessage create, error;
    int promptWidth = 0;
    QFont promptFont;
    Run(*m_dialog, [&] {
        WhenModal(ModalOf<QFileDialog>(), [&](QWidget *files) {
            WhenModal(ModalOf<QMessageBox>(m_texts.createTitle), [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                create = {true, box->windowTitle(), box->text(), box->icon(), {}};
                for (QAbstractButton *button : box->buttons())
                    create.buttons << button->text().remove(u'&');
                promptWidth = box->frameGeometry().width();
                promptFont = box->font();
                AnswerMessageBox(error);
                box->button(QMessageBox::Yes)->click();
            });
            // A folder that does not exist: the file cannot be created.
            static_cast<QFileDialog *>(files)->setDirectory(m_sandbox->path());
            auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setText(folder + QStringLiteral("/new"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(m_dialog->SpeedButton3, Qt::LeftButton);
    }, Close::Cancel);

    QVERIFY(create.shown);
    QCOMPARE(create.title, m_texts.createTitle);
    QCOMPARE(create.text, m_texts.createPrompt);
    create.buttons.sort();
    QStringList answers{m_texts.yes, m_texts.no};
    answers.sort();
    QCOMPARE(create.buttons, answers);
    // A title bar centres its caption, with the window icon on one side and
    // three buttons on the other, each a square of the bar's height.
    promptFont.setBold(true);
    const QFontMetrics caption(promptFont);
    QVERIFY2(promptWidth >= caption.horizontalAdvance(create.title) + 6 * caption.height(),
             qPrintable(QString::number(promptWidth)));

    QVERIFY(error.shown);
    QCOMPARE(error.text, m_texts.cannotCreate.arg(folder + QStringLiteral("/new.BMP")));
}

void TestLanguage::wallpaperFailure()
{
    // The window's own words are Russian; why it failed, in the user's
    // language.
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", QStringLiteral("corvel-test"));
    const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", ScopedVariable::Unset);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", ScopedVariable::Unset);
    const ScopedVariable sway("SWAYSOCK", ScopedVariable::Unset);
    const ScopedVariable display("DISPLAY", ScopedVariable::Unset);
    const ScopedVariable wayland("WAYLAND_DISPLAY", ScopedVariable::Unset);
    const ScopedVariable session("XDG_SESSION_TYPE", ScopedVariable::Unset);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    QList<SeenMessage> shown;
    AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
    form->N10->trigger();
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Программа не умеет менять обои на рабочем столе corvel-test. ")
                                + m_texts.noWayToSetTheBackground);
}

CORVEL_GUI_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
