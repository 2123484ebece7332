#pragma once
// Host address-space reservation. Guest RAM is a large no-access reservation with a smaller
// read/write window at its start, so a stray guest access faults instead of touching host memory.

#include <cstddef>

namespace platform {

// Reserves `size` bytes of address space with no access rights; nullptr on failure.
void* reserve_address_space(std::size_t size);

// Reserves `size` bytes with no access rights as reserve_address_space does, between `guard` bytes
// of no-access address space on either side that nothing else gets mapped into, so an access
// running a little past either end faults too. Returns the start of the `size` bytes (past the
// leading guard); nullptr on failure.
void* reserve_guarded_address_space(std::size_t size, std::size_t guard);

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
// executable) at `address`. Its pages are readable and writable, not executable, while the bytes
// are copied, and readable and executable again afterwards: no page is ever writable and
// executable at once. Only while no other thread runs code on those pages.
bool overwrite_code(void* address, const void* bytes, std::size_t size);

// Releases a whole reservation made by reserve_address_space.
bool release_address_space(void* base, std::size_t size);

// Releases a whole reservation made by reserve_guarded_address_space, its guards with it.
bool release_guarded_address_space(void* base, std::size_t size, std::size_t guard);

}  // namespace platform
