#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The contents of a file another program keeps (a .portal file, a desktop's
// settings): only a regular file of at most maxBytes is read. Nothing for
// anything else, which could be a device that never ends (/dev/zero), a
// pipe that nobody writes, or a file too large for what it claims to be.
std::optional<QByteArray> ReadPeerFile(const QString &path, qsizetype maxBytes);
