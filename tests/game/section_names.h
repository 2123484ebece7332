#pragma once
// The folder name of section n ("section03"), as the pending functions name their section.

#include <cstdint>
#include <string>

namespace game_test {

inline std::string section_name(std::uint64_t index) {
    const std::string digits = std::to_string(index);
    return "section" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

}  // namespace game_test
