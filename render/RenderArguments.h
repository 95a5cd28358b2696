#pragma once

#include "platform/Exceptions.h"
#include "render/PictureOutput.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

// The command line asks for something that cannot be rendered: an unknown
// option, a malformed value, an unreadable settings file. Nothing is written.
class EUsageError : public Exception {
public:
    using Exception::Exception;
};

// The command line of corvel-render:
//   corvel-render [--settings FILE] [--top COLOR] [--bottom COLOR] [--kind KIND]
//                 [--size WxH|screen] [--outer WxH] [--no-frame] [--blend SPACE]
//                 [--dither|--no-dither] OUTPUT
//   corvel-render --set-wallpaper [--settings FILE] [--top COLOR] [--bottom COLOR]
//                 [--kind KIND] [--size WxH|screen] [--no-frame] [--blend SPACE]
//                 [--dither|--no-dither]
class RenderArguments {
    // The help and the messages in the user's language (translations/).
    Q_DECLARE_TR_FUNCTIONS(RenderArguments)

public:
    RenderArguments();

    // Reads arguments (the program's name first); fails with EUsageError.
    void parse(const QStringList &arguments);

    bool helpRequested() const { return m_parser.isSet(m_help); }
    bool versionRequested() const { return m_parser.isSet(m_version); }
    QString helpText() const { return m_parser.helpText(); }

    // The picture asked for. The fill and its smoothing start from the
    // defaults, are loaded over from the settings file by the program's own
    // rules (the --settings file, else the program's settings file), then
    // --top, --bottom, --kind, --blend and --dither or --no-dither override
    // them. Fails with EUsageError; the settings file is only read.
    TRenderJob job() const;

    // --set-wallpaper: the picture becomes the desktop background; there is
    // no OUTPUT.
    bool setWallpaper() const { return m_parser.isSet(m_setWallpaper); }
    // --size screen: the picture takes the screen's size, which job() leaves
    // to be found out.
    bool sizeFromScreen() const;
    // --size WxH: a size of the user's own.
    bool sizeChosen() const { return m_parser.isSet(m_size) && !sizeFromScreen(); }
    bool outerGiven() const { return m_parser.isSet(m_outer); }

private:
    PictureDescription loadedPicture() const;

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
    QCommandLineOption m_noDither;
    QCommandLineOption m_setWallpaper;
};
