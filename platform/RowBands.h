#pragma once

#include <functional>

// Runs work(first, count) over the rows [0, rows) cut into bands of rows, a
// few of them at once: the first on this thread, the others on threads of
// their own; one band only where the rows are too few to be worth a
// thread's start. Once every band has ended, what the first band to fail
// (from the top) threw is thrown.
void RunOnRowBands(int rows, const std::function<void(int first, int count)> &work);
