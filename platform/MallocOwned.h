#pragma once

#include <cstdlib>
#include <memory>

// Memory a C library hands out for the caller to free (an xcb reply, say),
// freed when its owner goes.
template <typename T>
using MallocOwned = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
MallocOwned<T> OwnMalloced(T *memory)
{
    return MallocOwned<T>(memory, &std::free);
}
