#include "app/rom_search.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <xxhash.h>

namespace app {

namespace {
bool has_z64_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".z64";
}
}  // namespace

std::vector<std::filesystem::path> cartridge_candidates(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (has_z64_extension(entry.path())) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint64_t cartridge_hash(const std::vector<std::uint8_t>& bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

std::optional<std::filesystem::path> find_supported_cartridge(const std::filesystem::path& folder,
                                                              std::uint64_t expected_hash) {
    for (const auto& candidate : cartridge_candidates(folder)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec) || std::filesystem::file_size(candidate, ec) != kCartridgeSize) {
            continue;
        }
        const auto bytes = read_file_bytes(candidate);
        if (bytes.size() == kCartridgeSize && cartridge_hash(bytes) == expected_hash) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace app
