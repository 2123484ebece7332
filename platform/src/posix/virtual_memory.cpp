#include "platform/virtual_memory.h"

#include <sys/mman.h>

namespace platform {

void* reserve_address_space(std::size_t size) {
    void* base = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return base == MAP_FAILED ? nullptr : base;
}

bool commit_read_write(void* base, std::size_t size) { return mprotect(base, size, PROT_READ | PROT_WRITE) == 0; }

bool discard_read_write(void* base, std::size_t size) {
    // A private anonymous mapping reads as zeros again after MADV_DONTNEED.
    return madvise(base, size, MADV_DONTNEED) == 0;
}

bool protect_read_execute(void* base, std::size_t size) { return mprotect(base, size, PROT_READ | PROT_EXEC) == 0; }

bool release_address_space(void* base, std::size_t size) { return munmap(base, size) == 0; }

}  // namespace platform
