#pragma once
// Numbers of the localization files become guest addresses, lengths and cells: only an integer
// inside the field's range is taken (a negative or huge double converted to unsigned is undefined).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace velm::localization {

// The value as an integer 0..max; anything else (wrong type, fraction, out of range) throws a
// message naming the field.
std::uint64_t json_integer_in_range(const nlohmann::json& value, std::uint64_t max, std::string_view field);

inline std::uint32_t json_u32(const nlohmann::json& value, std::string_view field) {
    return static_cast<std::uint32_t>(json_integer_in_range(value, 0xFFFFFFFFu, field));
}

// A required member of an object, as json_u32.
std::uint32_t json_member_u32(const nlohmann::json& object, const char* key);

}  // namespace velm::localization
