#pragma once
// The localization files are outside input: each is read whole under a size bound and parsed
// strictly (no comments) under a nesting bound.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>

namespace velm::localization {

inline constexpr std::uintmax_t kMaxJsonFileBytes = 16u << 20;
inline constexpr std::size_t kMaxJsonDepth = 16;

// A missing, unreadable, oversized, too deeply nested or malformed file throws, naming the file.
nlohmann::json native_read_json_file(const std::filesystem::path& path);

}  // namespace velm::localization
