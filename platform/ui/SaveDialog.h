#pragma once

#include <QFlags>
#include <QString>

class QWidget;

// A save dialog: Qt's own widget file dialog, set up afresh for every
// Execute from the fields below.
class TSaveDialog {
public:
    enum TOption {
        ofOverwritePrompt = 0x1, // confirm before replacing an existing file
        ofCreatePrompt = 0x2,    // confirm before a new file is created; "No" keeps the dialog open
        ofEnableSizing = 0x4,    // the dialog can be resized
    };
    Q_DECLARE_FLAGS(TOptions, TOption)

    // Empty: the toolkit's own save title.
    QString Title;
    // "description|pattern" pairs separated by '|', e.g. "BMP-файлы|*.BMP".
    // Patterns match file names in any case.
    QString Filter;
    // Added (after a '.') to a typed name that has no extension.
    QString DefaultExt;
    QString InitialDir;
    // The name confirmed last; offered again by the next Execute.
    QString FileName;
    TOptions Options;

    // Runs the dialog modally over parent; true when the user confirmed a
    // name, which is then in FileName.
    bool Execute(QWidget *parent);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSaveDialog::TOptions)
