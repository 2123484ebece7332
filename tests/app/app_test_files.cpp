#include "app_test_files.h"

#include "app/cartridge_image.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace app_test {

std::vector<std::uint8_t> synthetic_image(std::uint8_t seed, const std::string& name) {
    std::vector<std::uint8_t> image(app::kCartridgeSize);
    std::minstd_rand random(seed + 1u);
    std::generate(image.begin(), image.end(), [&] { return static_cast<std::uint8_t>(random()); });
    std::fill(image.begin() + 0x20, image.begin() + 0x34, ' ');
    std::copy(name.begin(), name.end(), image.begin() + 0x20);
    return image;
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace app_test
