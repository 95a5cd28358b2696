#include "widgets/SaveDialog.h"

#include "widgets/CaptionFit.h"
#include "widgets/QtUserSettings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTreeView>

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
                // Enter creates it: a name typed and confirmed twice is saved.
                // A title of its own: desktops tell windows of one title
                // apart by numbering them (KWin's "Save As <2>").
                QMessageBox prompt(QMessageBox::Question, QCoreApplication::translate("SaveDialog", "Create File"),
                                   QCoreApplication::translate("SaveDialog",
                                                               "%1 does not exist.\nDo you want to create it?")
                                       .arg(info.fileName()),
                                   QMessageBox::Yes | QMessageBox::No, this);
                prompt.setDefaultButton(QMessageBox::Yes);
                FitCaption(prompt);
                if (prompt.exec() != QMessageBox::Yes)
                    return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_createPrompt;
};

// Tells a file's type, and picks its icon, by its name alone. Qt's own
// provider reads a file whose name does not settle its type, and a file
// whose read waits (/proc/kmsg, a file another program holds a lease on)
// would hold up the dialog for good.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(info);
        const QMimeType type = typeByName(info);
        return QIcon::fromTheme(type.iconName(),
                                QIcon::fromTheme(type.genericIconName(), QFileIconProvider::icon(File)));
    }

    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType type = typeByName(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    static QMimeType typeByName(const QFileInfo &info)
    {
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

// The dialog shows the Name, Size, Type and Date columns in full at any
// size: the name takes what the others, fitted to their contents, leave.
void fitColumnsToWidth(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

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
    // Outlives the dialog too, whose file model uses it to the end.
    NameOnlyIconProvider iconProvider;
    CreatePromptDialog dialog(parent, Options.testFlag(ofCreatePrompt));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&iconProvider);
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
    fitColumnsToWidth(dialog);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().first();
    return true;
}

#include "SaveDialog.moc"
