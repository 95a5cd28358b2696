// What the program's start-up and Refresh are measured against: a maximized
// window that paints one colour and does nothing else.
//   corvel-bench-bare-window RRGGBB [--refresh N]
// With --refresh, once its first picture is on screen it repaints the whole
// window N times, prints the times (RepaintTiming::report) and exits.
#include "bench/RepaintTiming.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
    Q_OBJECT

public:
    explicit BareWindow(QColor colour) : m_colour(colour) { setAttribute(Qt::WA_OpaquePaintEvent); }

    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), m_colour);
        painted = true;
    }

private:
    QColor m_colour;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    BareWindow window(QColor(QStringLiteral("#") + arguments.value(1, QStringLiteral("808080"))));
    window.showMaximized();
    const int refreshes = RefreshCount(arguments);
    if (refreshes <= 0)
        return QApplication::exec();

    WaitForFirstPicture(window, [&] { return window.painted; });
    RepaintTiming(window).report([&] { window.update(); }, refreshes);
    return 0;
}

#include "bare_window.moc"
