#pragma once

#include "platform/Exceptions.h"

// The command line asks for something that cannot be rendered: an unknown
// option, a malformed value, an unreadable settings file. Nothing is written.
class EUsageError : public Exception {
public:
    using Exception::Exception;
};
