#pragma once
// Finding the user's cartridge image beside the executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// The entries of `folder` whose extension is ".z64" in any letter case, in ascending path order.
// A folder that cannot be read yields what was listed before the error.
std::vector<std::filesystem::path> cartridge_candidates(const std::filesystem::path& folder);

// The first candidate that is a regular file of exactly 16 MiB whose XXH3-64 is `expected_hash`.
std::optional<std::filesystem::path> find_supported_cartridge(const std::filesystem::path& folder,
                                                              std::uint64_t expected_hash);

}  // namespace app
