#pragma once

#include "wallpaper/PeerWait.h"

// Waits until every change this process made through GSettings is stored
// (dconf's service has written it), by the exchange's deadline, or until the
// request is abandoned: how the wait ended. GIO's own wait for that has no
// end of ours; it is left to finish by itself when it outlasts this one.
PeerWaitEnd SyncSettingsWithin(QDeadlineTimer deadline = PeerExchange::Deadline());
