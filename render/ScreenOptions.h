#pragma once

#include "render/PictureOutput.h"
#include "render/RenderCommand.h"

#include <optional>

class RenderArguments;

// The options that reach the screen: --size screen gives job the primary
// screen's size (and its corner kinds the same, unless --outer was given);
// --set-wallpaper makes job's fill the desktop background and tells how that
// ended (RenderDone, or RenderCancelled when the user cancelled it), which
// ends the command. Nothing to end it: std::nullopt. Fails with
// EWallpaperError.
std::optional<RenderExit> RunScreenOptions(const RenderArguments &command, TRenderJob &job);
