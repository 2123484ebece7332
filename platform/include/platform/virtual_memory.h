#pragma once
// Host address-space reservation. Guest RAM is a large no-access reservation with a smaller
// read/write window at its start, so a stray guest access faults instead of touching host memory.

#include <cstddef>

namespace platform {

// Reserves `size` bytes of address space with no access rights; nullptr on failure.
void* reserve_address_space(std::size_t size);

// Makes [base, base + size) of a reservation readable and writable, zero-filled.
bool commit_read_write(void* base, std::size_t size);

// Turns [base, base + size) of a read/write range back into zero-filled pages and gives their
// physical memory back, without writing them: the range stays readable and writable and costs
// memory again only where it is touched.
bool discard_read_write(void* base, std::size_t size);

// Makes [base, base + size) readable and executable and no longer writable (host code is never
// writable and executable at once).
bool protect_read_execute(void* base, std::size_t size);

// Overwrites `size` bytes of loaded host code (the program's or a library's, readable and
// executable) at `address`. Its pages take writes only while the bytes are copied and are readable
// and executable again afterwards; they stay executable meanwhile, since the writing thread's own
// code may share them. Only while no other thread runs that code.
bool overwrite_code(void* address, const void* bytes, std::size_t size);

// Releases a whole reservation made by reserve_address_space.
bool release_address_space(void* base, std::size_t size);

}  // namespace platform
