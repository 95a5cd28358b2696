#include "app/StartOptions.h"
#include "forms/About.h"
#include "forms/Dlgptrn.h"
#include "forms/ProgramIcon.h"
#include "forms/main_window.h"
#include "widgets/Application.h"
#include "settings/ProgramDir.h"

#include <QIcon>
#include <QPixmap>

#include <memory>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = RunBeforeWindow(argc, argv))
        return *status;
    TApplication app(argc, argv);
    TApplication::SetTitle(QStringLiteral("Corvel"));
    TApplication::setWindowIcon(QIcon(QPixmap::fromImage(ProgramIconImage())));
    // Ties the windows to the installed desktop entry, and so to its icon.
    TApplication::setDesktopFileName(AppId);

    std::unique_ptr<TForm1> form(Form1 = new TForm1);
    TApplication::SetMainForm(Form1);
    // Shown before the dialog and the box are made, so that the window
    // manager maps it meanwhile, and so that showing it does not prepare
    // them (a window polishes its children), which only their own showing
    // needs.
    Form1->showMaximized();
    // Every dialog and box belongs to the main window, so that desktops place
    // them over it as dialogs.
    std::unique_ptr<TDlgPattern> dialog(DlgPattern = new TDlgPattern(Form1));
    std::unique_ptr<TAboutBox> about(AboutBox = new TAboutBox(Form1));

    const int result = TApplication::exec();
    AppDir.clear();
    return result;
}
