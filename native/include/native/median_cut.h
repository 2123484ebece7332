#pragma once
// The median cut the texture frames share: distinct colour sequences (one component list per
// texel, components 0-31) with their counts are split into at most a given number of boxes.

#include <cstdint>
#include <vector>

namespace velm::native_session {

struct NativeColourSequence {
    std::vector<std::uint8_t> components;
    std::uint64_t count = 0;
};

// `sequences` distinct and in ascending lexicographic order; each box lists indices into them.
std::vector<std::vector<std::size_t>> native_median_cut(const std::vector<NativeColourSequence>& sequences,
                                                        std::size_t boxes);

}  // namespace velm::native_session
