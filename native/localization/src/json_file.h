#pragma once
// The localization files are outside input: each is read whole under a size bound, measured for
// its nesting, longest string and number of values before the parse builds anything, and parsed
// strictly (no comments).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>

namespace velm::localization {

inline constexpr std::uintmax_t kMaxJsonFileBytes = 16u << 20;
inline constexpr std::size_t kMaxJsonDepth = 16;
// A translation compiles to at most 2048 bytes; its source text, escapes and all, stays far below.
inline constexpr std::size_t kMaxJsonStringBytes = 64u << 10;
// Every text of the game with its id, key and translation is a few tens of thousands of values.
inline constexpr std::size_t kMaxJsonValues = 1u << 20;

// A missing, unreadable, oversized, too deeply nested or too large in its strings or values, or
// malformed file throws, naming the file.
nlohmann::json native_read_json_file(const std::filesystem::path& path);

}  // namespace velm::localization
