#include "platform/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void* reserve_address_space(std::size_t size) {
    void* base = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return base == MAP_FAILED ? nullptr : base;
}

void* reserve_guarded_address_space(std::size_t size, std::size_t guard) {
    auto* reservation = static_cast<std::uint8_t*>(reserve_address_space(size + 2 * guard));
    return reservation == nullptr ? nullptr : reservation + guard;
}

bool commit_read_write(void* base, std::size_t size) { return mprotect(base, size, PROT_READ | PROT_WRITE) == 0; }

bool discard_read_write(void* base, std::size_t size) {
    // A private anonymous mapping reads as zeros again after MADV_DONTNEED.
    return madvise(base, size, MADV_DONTNEED) == 0;
}

bool protect_read_execute(void* base, std::size_t size) { return mprotect(base, size, PROT_READ | PROT_EXEC) == 0; }

bool release_address_space(void* base, std::size_t size) { return munmap(base, size) == 0; }

bool release_guarded_address_space(void* base, std::size_t size, std::size_t guard) {
    return release_address_space(static_cast<std::uint8_t*>(base) - guard, size + 2 * guard);
}

}  // namespace platform
