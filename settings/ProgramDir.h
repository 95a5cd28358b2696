#pragma once

#include <QString>

// Where the program is, where it keeps its settings file and where its save
// dialogs start. Two layouts, told apart by what lies around the program file:
// - portable, run from the folder it was built or unpacked in: the settings
//   file is Corvel.ini beside the program and the save dialogs start there;
// - installed, with its own data under ../share beside its bin folder (its
//   desktop entry, share/applications/<AppId>.desktop): the settings file is
//   Corvel.ini in the user's configuration folder, corvel/ in
//   $XDG_CONFIG_HOME (by default ~/.config), and the save dialogs start in the
//   user's Pictures folder, or in the home folder when there is none.

// The application id: the name of the desktop entry, the icon and the
// AppStream component.
extern const QString AppId;

// The program's folder with its trailing '/'. Set from ProgramDir() when the
// program starts, before the first settings access; cleared when it ends.
extern QString AppDir;

// The folder of the running program file, with its trailing '/'.
QString ProgramDir();

// The one override of the program's folder, for tests: from now on
// ProgramDir() and AppDir are dir (with its trailing '/'), so that a program
// under test keeps its settings in a folder of the test's own, or, when dir
// is the bin folder of an installed layout, in the user's configuration
// folder. An empty dir gives ProgramDir() the real folder back and clears
// AppDir.
void OverrideProgramDir(const QString &dir);

// The folder of the settings file for the program in AppDir, with its
// trailing '/'.
QString SettingsDir();

// Makes the settings file's folder when it is the user's configuration
// folder and missing (with the missing folders above it, each for the user
// alone). A portable program's own folder is never made.
void MakeSettingsDir();

// The folder both save dialogs start in, with its trailing '/'.
QString SaveDialogDir();

// The user's data folder for the program, whatever the layout: corvel/ in
// $XDG_DATA_HOME (by default ~/.local/share), with its trailing '/'. The
// desktop background picture is kept there.
QString DataDir();

// Makes DataDir() when it is missing, with the missing folders above it,
// each for the user alone.
void MakeDataDir();
