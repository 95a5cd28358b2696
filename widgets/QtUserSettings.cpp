#include "widgets/QtUserSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// A path below a device file: no folder can ever be made there.
const QString Nowhere = QStringLiteral("/dev/null/nowhere");

} // namespace

QtUserSettingsDiverted::QtUserSettingsDiverted()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Nowhere);
}

QtUserSettingsDiverted::~QtUserSettingsDiverted()
{
    // Back to Qt's default place for user settings on this desktop.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
