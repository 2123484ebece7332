#pragma once
// The middle of a set of timings, which one slow sample on a busy machine does not move.

#include <algorithm>
#include <vector>

namespace bench_support {

// The median of the values (the mean of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace bench_support
