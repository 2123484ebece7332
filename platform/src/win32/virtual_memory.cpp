#include "platform/virtual_memory.h"

#include <windows.h>

#include <cstdint>

namespace platform {

void* reserve_address_space(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS); }

// The guards are reserved with the range in one reservation, so nothing else can be placed in them.
void* reserve_guarded_address_space(std::size_t size, std::size_t guard) {
    auto* reservation = static_cast<std::uint8_t*>(reserve_address_space(size + 2 * guard));
    return reservation == nullptr ? nullptr : reservation + guard;
}

bool commit_read_write(void* base, std::size_t size) {
    return VirtualAlloc(base, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

bool discard_read_write(void* base, std::size_t size) {
    // Decommitting gives the physical pages back; committing again maps zero pages in on first touch.
    // MEM_RESET alone would leave the old bytes readable until the pages are reused.
    if (!VirtualFree(base, size, MEM_DECOMMIT)) {
        return false;
    }
    return commit_read_write(base, size);
}

bool protect_read_execute(void* base, std::size_t size) {
    DWORD before = 0;
    if (!VirtualProtect(base, size, PAGE_EXECUTE_READ, &before)) {
        return false;
    }
    FlushInstructionCache(GetCurrentProcess(), base, size);
    return true;
}

bool release_address_space(void* base, std::size_t /*size*/) {
    // Windows releases a reservation as a whole, by its base.
    return VirtualFree(base, 0, MEM_RELEASE) != 0;
}

bool release_guarded_address_space(void* base, std::size_t size, std::size_t guard) {
    return release_address_space(static_cast<std::uint8_t*>(base) - guard, size + 2 * guard);
}

}  // namespace platform
