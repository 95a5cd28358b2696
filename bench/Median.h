/*
 * Sorts a by-value copy, so the caller's samples keep their order.
 */
#pragma once

#include <algorithm>
#include <vector>

// The median of values (0 for none).
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}
