#pragma once
// Counts heap allocations made by this process, so a benchmark can show that its path makes none.

#include <cstdint>

namespace native_bench {

std::uint64_t allocation_count();

}  // namespace native_bench
