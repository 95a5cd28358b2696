#include "FillDialogDriver.h"
#include "forms/Dlgptrn.h"
#include "widgets/ColorDialog.h"
#include "testutil/ModalAnswer.h"
#include "testutil/PrivateHome.h"
#include "testutil/Sandbox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace FillDialogDriver;

// The colour dialog's 16 custom colours live in memory for the run and reach
// no file: Qt would otherwise store them in the user's QtProject.conf.
class TestCustomColours : public QObject {
    Q_OBJECT

public:
    explicit TestCustomColours(const PrivateHome &home) : m_home(home) {}

private slots:
    void keptOnlyFromConfirmedDialogs();
    void nothingReachesTheUsersConfiguration();
    void qtWouldStoreThemUndiverted();

private:
    // Opens the top colour's dialog of a fill dialog and answers it; `offered`
    // receives the custom colours the colour dialog showed.
    void useColourDialog(TDlgPattern &dialog, const ColorAnswer &answer, QList<QRgb> *offered = nullptr);
    // The custom colours the next colour dialog offers.
    QList<QRgb> offeredNext(TDlgPattern &dialog)
    {
        QList<QRgb> offered;
        useColourDialog(dialog, {Qt::black, false}, &offered);
        return offered;
    }

    const PrivateHome &m_home;
};

void TestCustomColours::useColourDialog(TDlgPattern &dialog, const ColorAnswer &answer, QList<QRgb> *offered)
{
    Run(dialog, [&] {
        AnswerColorDialog(answer, [offered](QColorDialog &) {
            if (offered) {
                for (int i = 0; i < QColorDialog::customCount(); ++i)
                    *offered << QColorDialog::customColor(i).rgb();
            }
        });
        QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    }, Close::Cancel);
}

void TestCustomColours::keptOnlyFromConfirmedDialogs()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QColor kept(11, 22, 33);
    const QColor dropped(44, 55, 66);
    {
        TDlgPattern dialog;
        useColourDialog(dialog, {kept, true, true});
        QVERIFY(offeredNext(dialog).contains(kept.rgb()));
        useColourDialog(dialog, {dropped, false, true});
        QVERIFY(!offeredNext(dialog).contains(dropped.rgb()));
    }
    // A dialog made later in the run, as after the fill dialog is made anew.
    TDlgPattern dialog;
    const QList<QRgb> offered = offeredNext(dialog);
    QVERIFY(offered.contains(kept.rgb()));
    QVERIFY(!offered.contains(dropped.rgb()));
}

void TestCustomColours::nothingReachesTheUsersConfiguration()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    {
        TDlgPattern dialog;
        useColourDialog(dialog, {QColor(1, 2, 3), true, true});
        Run(dialog, [&] {
            AnswerFileDialog(QStringLiteral("shot"));
            SeenMessage create;
            AnswerMessageBox(create, QStringLiteral("Yes"));
            QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
        }, Close::Cancel);
        QVERIFY(QFile::exists(sandbox.path(QStringLiteral("shot.BMP"))));
    }
    QCOMPARE(m_home.files(), QStringList());
}

void TestCustomColours::qtWouldStoreThemUndiverted()
{
    // Shows that the check above would see Qt's write: a colour dialog of
    // Qt's own, used without our guard, stores the custom colours.
    {
        QColorDialog dialog;
        QColorDialog::setCustomColor(0, QColor(7, 8, 9));
    }
    QVERIFY(m_home.files().contains(QStringLiteral("config/QtProject.conf")));
}

CORVEL_GUI_TEST_MAIN(TestCustomColours)
#include "tst_customcolours.moc"
