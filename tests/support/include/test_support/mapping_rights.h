#pragma once
// The access rights of the host mapping that holds an address, as the kernel reports them.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string rights = "unmapped";  // as /proc/self/maps shows them ("r-xp")
};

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

inline std::string rights_at(const void* address) { return mapping_at(address).rights; }

}  // namespace test_support
