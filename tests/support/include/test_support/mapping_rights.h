#pragma once
// The access rights of the host mapping that holds an address, as the kernel reports them.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace test_support {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string rights = "unmapped";  // as /proc/self/maps shows them ("r-xp")
};

#if defined(_WIN32)
// The region holding `address` as VirtualQuery reports it, its rights in the notation of
// /proc/self/maps, so the same expectations hold on every host: a reserved or no-access region
// is "---p", free address space "unmapped".
inline Mapping mapping_at(const void* address) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(address, &region, sizeof region) == 0 || region.State == MEM_FREE) {
        return {};
    }
    Mapping mapping;
    mapping.start = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
    mapping.end = mapping.start + region.RegionSize;
    const DWORD protect = region.State == MEM_COMMIT ? (region.Protect & 0xFF) : PAGE_NOACCESS;
    switch (protect) {
        case PAGE_READONLY:
            mapping.rights = "r--p";
            break;
        case PAGE_READWRITE:
        case PAGE_WRITECOPY:
            mapping.rights = "rw-p";
            break;
        case PAGE_EXECUTE:
            mapping.rights = "--xp";
            break;
        case PAGE_EXECUTE_READ:
            mapping.rights = "r-xp";
            break;
        case PAGE_EXECUTE_READWRITE:
        case PAGE_EXECUTE_WRITECOPY:
            mapping.rights = "rwxp";
            break;
        default:
            mapping.rights = "---p";
            break;
    }
    return mapping;
}
#else
// The mapping holding `address`; "unmapped" rights when there is none.
inline Mapping mapping_at(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps{"/proc/self/maps"};
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields{line};
        Mapping mapping;
        char dash = 0;
        fields >> std::hex >> mapping.start >> dash >> mapping.end >> mapping.rights;
        if (mapping.start <= at && at < mapping.end) {
            return mapping;
        }
    }
    return {};
}
#endif

inline std::string rights_at(const void* address) { return mapping_at(address).rights; }

}  // namespace test_support
