// What starting any Qt Core program costs: an application object, then the end.
// bench/compare.sh times corvel-render's start-up against it.

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
