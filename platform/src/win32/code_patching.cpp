// Overwriting loaded host code while keeping every page either writable or executable, never both.
//
// While the patched pages are writable they cannot run, so the patcher lives in an image section of
// its own (the linker starts and pads every section to whole pages) and copies byte by byte instead
// of calling a copy routine that could lie next to the patched code. VirtualProtect is reached
// through the import table into the system's own library, never through the program's text.
#include "platform/virtual_memory.h"

#include <windows.h>

#include <cstdint>

namespace platform {

__attribute__((section(".vpatch"), noinline)) bool overwrite_code(void* address, const void* bytes, std::size_t size) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const auto page = static_cast<std::uintptr_t>(system.dwPageSize);
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(address) + size + page - 1) & ~(page - 1);
    void* pages = reinterpret_cast<void*>(first);
    DWORD before = 0;
    if (!VirtualProtect(pages, end - first, PAGE_READWRITE, &before)) {
        return false;
    }
    volatile auto* target = static_cast<volatile std::uint8_t*>(address);
    const auto* source = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        target[i] = source[i];
    }
    if (!VirtualProtect(pages, end - first, PAGE_EXECUTE_READ, &before)) {
        return false;
    }
    FlushInstructionCache(GetCurrentProcess(), address, size);
    return true;
}

}  // namespace platform
