#pragma once
// A cutscene script file as the cartridge holds it, for the tests that load one: the header's eight
// stream offsets and the message offset, then each track's halfwords, all big-endian.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace section03_test {

// An empty track has no stream: its header offset stays 0.
inline std::vector<std::uint8_t> cutscene_script_file(const std::vector<std::vector<std::uint16_t>>& tracks,
                                                      std::uint32_t message) {
    std::vector<std::uint8_t> bytes(0x24, 0);
    auto put_word = [&bytes](std::size_t at, std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
        }
    };
    for (std::size_t n = 0; n < tracks.size(); ++n) {
        if (tracks[n].empty()) {
            continue;
        }
        put_word(4 * n, static_cast<std::uint32_t>(bytes.size()));
        for (const std::uint16_t h : tracks[n]) {
            bytes.push_back(static_cast<std::uint8_t>(h >> 8));
            bytes.push_back(static_cast<std::uint8_t>(h));
        }
    }
    put_word(0x20, message);
    return bytes;
}

}  // namespace section03_test
