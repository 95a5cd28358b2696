#pragma once

#include "platform/Exceptions.h"

// A picture's bitmap could not be allocated.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory(int width, int height)
        : Exception(QStringLiteral("Not enough memory for a %1x%2 picture").arg(width).arg(height)) {}
};
