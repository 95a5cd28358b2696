#pragma once

#include <optional>

// What the program does before it opens a window. --help and --version print
// and end; so does a start with no display to open the window on, with one
// line saying so (rather than Qt's abort). Returns the exit status when the
// program ends there, nullopt when it goes on to its window. Nothing else on
// the command line is read here: Qt's own options stay Qt's.
std::optional<int> RunBeforeWindow(int &argc, char **argv);
