#pragma once
// The cartridge image the user brings: its size, its identity and the header name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

constexpr std::uintmax_t kCartridgeSize = 0x1000000;

std::uint64_t cartridge_hash(std::span<const std::uint8_t> bytes);

// Exactly kCartridgeSize bytes of `path`; nothing when the file cannot be read or is shorter.
std::optional<std::vector<std::uint8_t>> read_cartridge_bytes(const std::filesystem::path& path);

// The whole file, to be checked again before the game is registered: the file may have changed
// since the search accepted it. Nothing when it cannot be read or holds more than kCartridgeSize.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

bool is_supported_image(std::span<const std::uint8_t> bytes, std::uint64_t expected_hash);

// Header bytes 0x20..0x33 as text, trailing spaces and NUL bytes removed.
std::string cartridge_internal_name(std::span<const std::uint8_t> image);

}  // namespace app
