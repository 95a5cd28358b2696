#pragma once

#include <QFlags>
#include <QString>

class QWidget;

// A save dialog: Qt's own widget file dialog, set up afresh for every
// Execute from the fields below. It never opens the files it lists: their
// types and icons come from their names.
class TSaveDialog {
public:
    enum TOption {
        // Confirm before replacing an existing file; "No" is the default.
        ofOverwritePrompt = 0x1,
        // Confirm before a new file is created; "Yes" is the default, "No"
        // keeps the dialog open.
        ofCreatePrompt = 0x2,
        // The dialog can be resized. Either way its columns fit its width.
        ofEnableSizing = 0x4,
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
