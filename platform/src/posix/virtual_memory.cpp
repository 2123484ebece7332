#include "platform/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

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

bool overwrite_code(void* address, const void* bytes, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(address) + size + page - 1) & ~(page - 1);
    void* pages = reinterpret_cast<void*>(first);
    if (mprotect(pages, end - first, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) {
        return false;
    }
    std::memcpy(address, bytes, size);
    __builtin___clear_cache(static_cast<char*>(address), static_cast<char*>(address) + size);
    return mprotect(pages, end - first, PROT_READ | PROT_EXEC) == 0;
}

bool release_address_space(void* base, std::size_t size) { return munmap(base, size) == 0; }

}  // namespace platform
