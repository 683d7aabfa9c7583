#pragma once

#include <algorithm>
#include <vector>

// The middle value of the rounds' figures, which a round disturbed by the
// rest of the machine does not move.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
