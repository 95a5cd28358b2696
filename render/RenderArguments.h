#pragma once

#include "platform/Exceptions.h"
#include "render/PictureOutput.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

// The command line asks for something that cannot be rendered: an unknown
// option, a malformed value, an unreadable settings file. Nothing is written.
class EUsageError : public Exception {
public:
    using Exception::Exception;
};

// The command line of corvel-render:
//   corvel-render [--settings FILE] [--top COLOR] [--bottom COLOR] [--kind KIND]
//                 [--size WxH] [--outer WxH] [--no-frame] [--blend SPACE] [--dither] OUTPUT
class RenderArguments {
public:
    RenderArguments();

    // Reads arguments (the program's name first); fails with EUsageError.
    void parse(const QStringList &arguments);

    bool helpRequested() const { return m_parser.isSet(m_help); }
    bool versionRequested() const { return m_parser.isSet(m_version); }
    QString helpText() const { return m_parser.helpText(); }

    // The picture asked for. The fill starts from the defaults, is loaded
    // over from the settings file by the program's own rules (the --settings
    // file, else the program's settings file), then --top, --bottom and --kind
    // override it. Fails with EUsageError; the settings file is only read.
    TRenderJob job() const;

private:
    TFillSettings loadedFill() const;

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_settings;
    QCommandLineOption m_top;
    QCommandLineOption m_bottom;
    QCommandLineOption m_kind;
    QCommandLineOption m_size;
    QCommandLineOption m_outer;
    QCommandLineOption m_noFrame;
    QCommandLineOption m_blend;
    QCommandLineOption m_dither;
};
