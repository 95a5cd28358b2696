// Opens the program's save dialog, its question before a new file is created
// and the colour dialog, and prints the texts Qt shows in them, one a line:
// the save dialog's title and buttons, the question's buttons, the colour
// dialog's title and buttons. For a test that runs it in a given language.
#include "widgets/Application.h"
#include "widgets/ColorDialog.h"
#include "widgets/SaveDialog.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

namespace {

QStringList buttonTexts(const QWidget *dialog)
{
    QStringList texts;
    const auto *box = dialog->findChild<QDialogButtonBox *>();
    for (const QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>())
        texts << button->text().remove(u'&');
    return texts;
}

constexpr int GiveUpMs = 20000;

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QTemporaryDir folder;
    QStringList seen;
    int step = 0;

    // Each dialog is read once it is up, then answered; the save dialog
    // first asks to create a new file, which is declined.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *files = qobject_cast<QFileDialog *>(modal);
        auto *question = qobject_cast<QMessageBox *>(modal);
        auto *colours = qobject_cast<QColorDialog *>(modal);
        if (files && step == 0) {
            seen << files->windowTitle() << buttonTexts(files);
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("new"));
            QMetaObject::invokeMethod(files, &QDialog::accept, Qt::QueuedConnection);
        } else if (question && step == 1) {
            seen << buttonTexts(question);
            question->button(QMessageBox::No)->click();
        } else if (files && step == 2) {
            files->reject();
        } else if (colours && step == 3) {
            seen << colours->windowTitle() << buttonTexts(colours);
            colours->reject();
        } else {
            return;
        }
        ++step;
    });
    poll.start();
    QTimer::singleShot(GiveUpMs, [] { std::exit(1); });

    TSaveDialog save;
    save.InitialDir = folder.path();
    save.Options = TSaveDialog::ofCreatePrompt;
    save.Execute(nullptr);
    TColorDialog colour;
    colour.Execute(nullptr);

    QTextStream(stdout) << seen.join(u'\n') << '\n';
    return step == 4 ? 0 : 1;
}
