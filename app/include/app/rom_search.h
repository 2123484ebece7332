#pragma once
// Finding the user's cartridge image beside the executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace app {

constexpr std::uintmax_t kCartridgeSize = 0x1000000;
constexpr std::uint64_t kSupportedRomHash = VELM_SUPPORTED_ROM_XXH3;

// The entries of `folder` whose extension is ".z64" in any letter case, in ascending path order.
std::vector<std::filesystem::path> cartridge_candidates(const std::filesystem::path& folder);

// The first candidate that is a regular file of exactly 16 MiB whose XXH3-64 is `expected_hash`.
std::optional<std::filesystem::path> find_supported_cartridge(const std::filesystem::path& folder,
                                                              std::uint64_t expected_hash);

// Reads a whole file; empty when it cannot be read.
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

std::uint64_t cartridge_hash(const std::vector<std::uint8_t>& bytes);

}  // namespace app
