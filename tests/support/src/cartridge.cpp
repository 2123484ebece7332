#include "test_support/cartridge.h"

#include "runtime/rom.h"

#include <algorithm>

namespace test_support {

std::uint32_t Cartridge::put(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
    return offset;
}

void Cartridge::put_u32(std::uint32_t offset, std::uint32_t value) {
    std::vector<std::uint8_t> word;
    append_u32(word, value);
    put(offset, word);
}

void append_u32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint32_t Cartridge::put_item(std::uint32_t offset, std::uint32_t method, const std::vector<std::uint8_t>& stored,
                                  std::uint32_t item_size) {
    std::vector<std::uint8_t> item;
    for (const std::uint32_t word : {method, 0u, static_cast<std::uint32_t>(stored.size()), item_size}) {
        append_u32(item, word);
    }
    item.insert(item.end(), stored.begin(), stored.end());
    return put(offset, item);
}

void Cartridge::install() const { runtime::set_rom_copy(bytes_); }

std::vector<std::uint8_t> lzss_encode(const std::vector<std::uint8_t>& input) {
    constexpr std::size_t kWindow = 1024;
    constexpr std::size_t kStart = 958;
    constexpr std::size_t kMin = 3;
    constexpr std::size_t kMax = 66;
    std::vector<std::uint8_t> out;
    std::vector<std::int64_t> last(1 << 16, -1);
    const auto key = [&](std::size_t i) { return ((input[i] << 8) ^ (input[i + 1] << 4) ^ input[i + 2]) & 0xFFFF; };
    std::size_t i = 0;
    while (i < input.size()) {
        const std::size_t flag_at = out.size();
        out.push_back(0);
        for (int bit = 0; bit < 8 && i < input.size(); ++bit) {
            std::size_t length = 0;
            std::size_t from = 0;
            if (i + kMin <= input.size()) {
                const std::int64_t candidate = last[key(i)];
                // The window still holds every byte written less than 1024 bytes ago.
                if (candidate >= 0 && i - static_cast<std::size_t>(candidate) < kWindow) {
                    from = static_cast<std::size_t>(candidate);
                    while (length < kMax && i + length < input.size() && input[from + length] == input[i + length]) {
                        ++length;
                    }
                }
            }
            const std::size_t consumed = length >= kMin ? length : 1;
            if (length >= kMin) {
                const std::size_t position = (kStart + from) % kWindow;
                out.push_back(static_cast<std::uint8_t>(position));
                out.push_back(static_cast<std::uint8_t>(((position >> 2) & 0xC0) | (length - kMin)));
            } else {
                out[flag_at] |= static_cast<std::uint8_t>(1 << bit);
                out.push_back(input[i]);
            }
            for (std::size_t k = 0; k < consumed; ++k, ++i) {
                if (i + kMin <= input.size()) {
                    last[key(i)] = static_cast<std::int64_t>(i);
                }
            }
        }
    }
    return out;
}

}  // namespace test_support
