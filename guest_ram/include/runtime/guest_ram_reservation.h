#pragma once
// The one place that lays guest RAM out in host address space: a 4 GiB no-access reservation
// between guards, whose first bytes are readable and writable. An access past the read/write
// part, or running off either end of the reservation, faults instead of touching host memory.
// The runtime, its work images, the tests and the benchmarks all take guest RAM from here, so
// they fault where the program does.

#include "runtime/guest_memory.h"

#include <cstddef>
#include <cstdint>

namespace runtime {

// Reserves guest RAM and makes its first `read_write_size` bytes readable and writable,
// zero-filled. Returns the host byte of guest address 0x80000000, or nullptr when either step
// fails, with nothing left reserved. The caller owns the reservation until release_guest_ram.
std::uint8_t* reserve_guest_ram(std::size_t read_write_size = kGuestRamWindow);

// Releases a reservation reserve_guest_ram made, its guards with it; false when the host refuses.
bool release_guest_ram(std::uint8_t* rdram);

}  // namespace runtime
