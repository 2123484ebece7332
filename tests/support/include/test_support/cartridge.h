#pragma once
// A synthetic cartridge for tests of code that reads the cartridge: items laid out where a test
// puts them and compressed as the game's are, served through the runtime's own cartridge DMA.

#include <cstdint>
#include <vector>

namespace test_support {

// A cartridge image built item by item: every added block lands at the next free offset.
class Cartridge {
public:
    explicit Cartridge(std::uint32_t size = 0x200000) : bytes_(size, 0) {}
    std::uint32_t put(std::uint32_t offset, const std::vector<std::uint8_t>& bytes);
    // A big-endian word, as the console reads the cartridge.
    void put_u32(std::uint32_t offset, std::uint32_t value);
    // A cartridge item: the 16-byte big-endian header, then the stored bytes.
    std::uint32_t put_item(std::uint32_t offset, std::uint32_t method, const std::vector<std::uint8_t>& stored,
                           std::uint32_t item_size);
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    // Hands the image to the runtime's cartridge DMA.
    void install() const;

private:
    std::vector<std::uint8_t> bytes_;
};

// Appends `value` as four big-endian bytes.
void append_u32(std::vector<std::uint8_t>& bytes, std::uint32_t value);

// The classic LZSS layout the game's items use (1 KiB window from 958, matches of 3 to 66).
std::vector<std::uint8_t> lzss_encode(const std::vector<std::uint8_t>& input);

}  // namespace test_support
