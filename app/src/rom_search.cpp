#include "app/rom_search.h"

#include "app/cartridge_image.h"

#include <algorithm>
#include <cstdio>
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

// Why `path` cannot be the supported image, or nothing when it may be.
std::optional<RefusedCartridge> refuse_by_status(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        const bool broken_link = std::filesystem::is_symlink(path, ec) && !std::filesystem::exists(path, ec);
        return RefusedCartridge{path, broken_link ? CartridgeRefusal::BrokenLink : CartridgeRefusal::NotARegularFile};
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return RefusedCartridge{path, CartridgeRefusal::Unreadable};
    }
    if (size != kCartridgeSize) {
        return RefusedCartridge{path, CartridgeRefusal::WrongSize, size};
    }
    return std::nullopt;
}

std::string refusal_text(const RefusedCartridge& refused) {
    switch (refused.reason) {
        case CartridgeRefusal::NotARegularFile:
            return "not a regular file";
        case CartridgeRefusal::BrokenLink:
            return "a link to a missing file";
        case CartridgeRefusal::WrongSize:
            return std::to_string(refused.size) + (refused.size == 1 ? " byte" : " bytes") +
                   ", the supported ROM has " + std::to_string(kCartridgeSize);
        case CartridgeRefusal::Unreadable:
            return "cannot be read";
        case CartridgeRefusal::WrongHash: {
            char text[80];
            std::snprintf(text, sizeof text, "contents differ from the supported ROM (XXH3-64 0x%016llx)",
                          static_cast<unsigned long long>(refused.hash));
            return text;
        }
    }
    return {};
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

CartridgeSearch search_cartridges(const std::filesystem::path& folder, std::uint64_t expected_hash) {
    CartridgeSearch search;
    for (const auto& candidate : cartridge_candidates(folder)) {
        if (auto refused = refuse_by_status(candidate)) {
            search.refused.push_back(std::move(*refused));
            continue;
        }
        const auto bytes = read_cartridge_bytes(candidate);
        if (!bytes) {
            search.refused.push_back({candidate, CartridgeRefusal::Unreadable});
            continue;
        }
        const std::uint64_t hash = cartridge_hash(*bytes);
        if (hash == expected_hash) {
            search.found = candidate;
            return search;
        }
        search.refused.push_back({candidate, CartridgeRefusal::WrongHash, 0, hash});
    }
    return search;
}

std::string describe_refusals(const std::filesystem::path& folder, const std::vector<RefusedCartridge>& refused) {
    if (refused.empty()) {
        return "No .z64 file in " + folder.string() + "\n";
    }
    std::string text = "The .z64 files in " + folder.string() + ":\n";
    for (const RefusedCartridge& candidate : refused) {
        text += "  " + candidate.path.filename().string() + ": " + refusal_text(candidate) + "\n";
    }
    return text;
}

}  // namespace app
