#pragma once

#include "platform/Exceptions.h"

// The desktop background could not be set, or a screen's size could not be
// found out; the message says which step failed and why.
class EWallpaperError : public Exception {
public:
    using Exception::Exception;
};
