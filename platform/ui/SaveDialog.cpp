#include "platform/ui/SaveDialog.h"

#include "platform/ui/QtUserSettings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// A save dialog that can ask before a file that does not exist yet is
// created; declining keeps the dialog open for another name.
class CreatePromptDialog : public QFileDialog {
    Q_OBJECT

public:
    CreatePromptDialog(QWidget *parent, bool createPrompt)
        : QFileDialog(parent), m_createPrompt(createPrompt) {}

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (m_createPrompt && !files.isEmpty()) {
            const QFileInfo info(files.first());
            if (!info.exists() && !info.fileName().isEmpty()) {
                const auto answer = QMessageBox::question(
                    this, windowTitle(),
                    tr("%1 does not exist.\nDo you want to create it?").arg(info.fileName()),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                if (answer != QMessageBox::Yes)
                    return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_createPrompt;
};

// The Qt name filters of a "description|pattern|..." text.
QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return filters;
}

} // namespace

bool TSaveDialog::Execute(QWidget *parent)
{
    // Outlives the dialog, which stores its history and view for Qt when it
    // goes away.
    const QtUserSettingsDiverted diverted;
    CreatePromptDialog dialog(parent, Options.testFlag(ofCreatePrompt));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !Options.testFlag(ofOverwritePrompt));
    if (!Title.isEmpty())
        dialog.setWindowTitle(Title);
    dialog.setNameFilters(nameFilters(Filter));
    dialog.setDefaultSuffix(DefaultExt);
    if (!InitialDir.isEmpty())
        dialog.setDirectory(InitialDir);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    dialog.setSizeGripEnabled(Options.testFlag(ofEnableSizing));
    if (!Options.testFlag(ofEnableSizing))
        dialog.setFixedSize(dialog.sizeHint());

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().first();
    return true;
}

#include "SaveDialog.moc"
