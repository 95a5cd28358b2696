#pragma once

#include <QString>
#include <QStringList>

// Runs `program` (looked up in PATH) with `arguments`, as a desktop's own
// documented command, by the exchange's deadline (PeerExchange): killed when
// it is late or the request is abandoned. Of what it prints, only the first
// MaxPeerCommandOutput bytes are kept, for the message. Fails with
// EWallpaperError when it cannot be started, does not end in time, or ends
// with another status than 0.
void RunPeerCommand(const QString &program, const QStringList &arguments);

inline constexpr qsizetype MaxPeerCommandOutput = 4096;
