#pragma once

#include <QString>

#include <functional>

class QWidget;

// Times commands that repaint a window: the program's own part, up to the
// moment the window has painted and handed its backing store to the X
// server, and up to the moment the new pixels are on screen, the X server
// having answered a request sent after them.
class RepaintTiming {
public:
    // Milliseconds of one command: wall time until on screen, wall time of
    // the program's own part, and CPU time (all threads of this process)
    // until on screen.
    struct Sample {
        double screenMs = 0;
        double programMs = 0;
        double cpuMs = 0;
    };

    explicit RepaintTiming(QWidget &window);

    // Runs command and waits until the repaint it asked for is on screen.
    Sample time(const std::function<void()> &command);

    // Runs command `count` times, each after a short pause, and prints one
    // line: the first run's Sample, then the medians of the others'.
    void report(const std::function<void()> &command, int count);

    // Handles events for ms milliseconds.
    static void settle(int ms);

private:
    QWidget &m_window;
};

// Handles events until the window has shown its first picture (`shown`
// holds) and that picture is on screen.
void WaitForFirstPicture(QWidget &window, const std::function<bool()> &shown);

// The repaint count asked for on the command line ("--refresh N"), or 0.
int RefreshCount(const QStringList &arguments);
