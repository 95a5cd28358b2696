#pragma once

#include <QCommandLineOption>

// The options both programs answer before anything else, described in the
// user's language once the translations are installed.
QCommandLineOption HelpOption();    // -h, --help
QCommandLineOption VersionOption(); // -v, --version
