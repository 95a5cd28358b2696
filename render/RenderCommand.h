#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

// What corvel-render's exit status says.
enum RenderExit : int {
    RenderDone = 0,
    RenderFailed = 1,   // rendering or writing went wrong
    RenderMisused = 2,  // the command line or the settings it names cannot be used
    RenderCancelled = 3, // the user cancelled setting the desktop background
};

// Runs corvel-render with arguments (the program's name first): help and the
// version go to standardOutput, and so does the picture when OUTPUT is "-";
// a failure is told in one line "corvel-render: <what was wrong>" on errors.
RenderExit RunRenderCommand(const QStringList &arguments, QIODevice &standardOutput, QTextStream &errors);

// The same with the program's own command line, whose arguments must be
// valid UTF-8 (ArgumentsAsText).
RenderExit RunRenderCommand(int argc, const char *const *argv, QIODevice &standardOutput, QTextStream &errors);
