#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One background that xfdesktop keeps in xfconf (channel xfce4-desktop): a
// monitor's on one workspace, its picture's property and the property of
// how the picture is fitted beside it.
struct XfceBackdrop {
    QString Image;
    QString Style;
    // The monitor's name in the path (monitor<NAME>): its RandR output's name.
    QString Monitor;
};

// The backgrounds among the property names that xfconf lists under
// /backdrop: every .../screenN/monitorM/workspaceK/last-image.
QList<XfceBackdrop> XfceBackdrops(const QStringList &propertyNames);
