#include "app/cartridge_image.h"

#include "platform/files.h"

#include <xxhash.h>
#include <fstream>

namespace app {

namespace {
constexpr std::size_t kInternalNameOffset = 0x20;
constexpr std::size_t kInternalNameLength = 20;
}  // namespace

std::uint64_t cartridge_hash(std::span<const std::uint8_t> bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

std::optional<std::vector<std::uint8_t>> read_cartridge_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kCartridgeSize);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != kCartridgeSize) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
    return platform::read_file(path, kCartridgeSize);
}

bool is_supported_image(std::span<const std::uint8_t> bytes, std::uint64_t expected_hash) {
    return bytes.size() == kCartridgeSize && cartridge_hash(bytes) == expected_hash;
}

std::string cartridge_internal_name(std::span<const std::uint8_t> image) {
    if (image.size() < kInternalNameOffset + kInternalNameLength) {
        return {};
    }
    std::string name(reinterpret_cast<const char*>(image.data() + kInternalNameOffset), kInternalNameLength);
    const auto last = name.find_last_not_of(std::string_view(" \0", 2));
    name.erase(last == std::string::npos ? 0 : last + 1);
    return name;
}

}  // namespace app
