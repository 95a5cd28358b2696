// The program as app/main.cpp builds it, timing Refresh instead of waiting
// for the user: once the first picture is on screen it runs Refresh
// ("Обновить") N times, prints the times (RepaintTiming::report) and exits.
// It reads Corvel.ini beside itself, as the program does.
//   corvel-bench-refresh --refresh N
#include "bench/RepaintTiming.h"
#include "forms/About.h"
#include "forms/Dlgptrn.h"
#include "forms/ProgramIcon.h"
#include "forms/main_window.h"
#include "widgets/Application.h"
#include "widgets/Image.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <memory>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TApplication::SetTitle(QStringLiteral("Corvel"));
    TApplication::setWindowIcon(QIcon(QPixmap::fromImage(ProgramIconImage())));

    std::unique_ptr<TForm1> form(Form1 = new TForm1);
    std::unique_ptr<TDlgPattern> dialog(DlgPattern = new TDlgPattern);
    std::unique_ptr<TAboutBox> about(AboutBox = new TAboutBox);
    Form1->showMaximized();

    WaitForFirstPicture(*Form1, [] { return Form1->Image1->HasPicture(); });
    RepaintTiming(*Form1).report([] { Form1->N5->trigger(); }, std::max(1, RefreshCount(TApplication::arguments())));
    return 0;
}
