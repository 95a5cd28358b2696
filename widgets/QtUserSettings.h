#pragma once

// Qt's own dialogs keep some state (the colour dialog's custom colours, the
// file dialog's history) in the user's shared QtProject.conf and write it when
// a dialog object goes away. Our program writes only its own settings file, so
// while one of these lives, Qt's user-scope settings point at a path that can
// never be a folder: their reads find nothing and their writes go nowhere.
class QtUserSettingsDiverted {
public:
    QtUserSettingsDiverted();
    ~QtUserSettingsDiverted();

    QtUserSettingsDiverted(const QtUserSettingsDiverted &) = delete;
    QtUserSettingsDiverted &operator=(const QtUserSettingsDiverted &) = delete;
};
