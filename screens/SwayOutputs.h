#pragma once

#include "screens/ScreenLayout.h"

#include <QByteArray>

#include <optional>

// sway's active outputs from its answer to GET_OUTPUTS (the JSON payload):
// each at its place in the layout (`rect`), with its current mode's pixels,
// turned as the output shows them; the focused one counts as primary, else
// the first. Nothing when the answer lists no active output with a mode.
std::optional<ScreenLayout> SwayOutputLayout(const QByteArray &payload);
