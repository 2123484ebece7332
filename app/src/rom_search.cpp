#include "app/rom_search.h"

#include "app/cartridge_image.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace app {

namespace {
bool has_z64_extension(const std::filesystem::path& path) {
    std::string ext = path.filename().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return ext == ".z64";
}

bool is_cartridge_sized_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size == kCartridgeSize;
}
}  // namespace

std::vector<std::filesystem::path> cartridge_candidates(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // Advanced by hand: the range-for increment throws when the listing fails half-way.
    std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (has_z64_extension(it->path())) {
            found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::filesystem::path> find_supported_cartridge(const std::filesystem::path& folder,
                                                              std::uint64_t expected_hash) {
    for (const auto& candidate : cartridge_candidates(folder)) {
        if (!is_cartridge_sized_file(candidate)) {
            continue;
        }
        const auto bytes = read_cartridge_bytes(candidate);
        if (bytes && cartridge_hash(*bytes) == expected_hash) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace app
