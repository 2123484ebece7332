#pragma once
// Temporary folders and synthetic cartridge images for the shell's tests.

#include "test_support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

// A fresh folder, removed with everything in it at the end of the test.
using TempFolder = test_support::TempFolder;

// A 16 MiB image whose contents depend on `seed`, with the header name bytes set to `name`.
std::vector<std::uint8_t> synthetic_image(std::uint8_t seed, const std::string& name = "VELMARCH TEST");

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void write_text(const std::filesystem::path& path, const std::string& text);
std::string read_text(const std::filesystem::path& path);

}  // namespace app_test
