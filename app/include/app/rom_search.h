#pragma once
// Finding the user's cartridge image beside the executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The entries of `folder` whose extension is ".z64" in any letter case, in ascending path order.
// A folder that cannot be read yields what was listed before the error.
std::vector<std::filesystem::path> cartridge_candidates(const std::filesystem::path& folder);

enum class CartridgeRefusal { NotARegularFile, BrokenLink, WrongSize, Unreadable, WrongHash };

struct RefusedCartridge {
    std::filesystem::path path;
    CartridgeRefusal reason;
    std::uintmax_t size = 0;  // for WrongSize
    std::uint64_t hash = 0;   // for WrongHash
};

struct CartridgeSearch {
    // The first candidate that is a regular file of exactly 16 MiB whose XXH3-64 is the expected one.
    std::optional<std::filesystem::path> found;
    // Every candidate looked at before it, with the reason it was passed over.
    std::vector<RefusedCartridge> refused;
};

CartridgeSearch search_cartridges(const std::filesystem::path& folder, std::uint64_t expected_hash);

// What a user needs to tell why no image was taken: the folder searched and each candidate's fault.
std::string describe_refusals(const std::filesystem::path& folder, const std::vector<RefusedCartridge>& refused);

}  // namespace app
