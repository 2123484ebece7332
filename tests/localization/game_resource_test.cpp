#include "localization/game_resource.h"
#include "test_support/cartridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace game_resource_test {

using testing::Each;
using testing::ElementsAre;
using velm::localization::lzss_decode;
using velm::localization::native_read_texture_resource;

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::vector<std::uint8_t> resource(std::uint32_t kind, std::uint32_t reserved, std::uint32_t unpacked,
                                   const std::vector<std::uint8_t>& data, std::uint32_t packed_length) {
    std::vector<std::uint8_t> out;
    put_be32(out, kind);
    put_be32(out, reserved);
    put_be32(out, packed_length);
    put_be32(out, unpacked);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> bmp_bytes(std::size_t size) {
    std::vector<std::uint8_t> bytes{'B', 'M', 'P', 6};
    for (std::size_t i = bytes.size(); i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 13 + 1));
    return bytes;
}

std::string read_error(const std::vector<std::uint8_t>& cartridge, std::uint32_t offset) {
    try {
        native_read_texture_resource(cartridge, offset);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "read";
}

TEST(LzssDecode, ReferenceVectors) {
    // Eight literals under one flag byte 0xFF.
    EXPECT_THAT(lzss_decode(std::vector<std::uint8_t>{0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 8),
                ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    // A reference to the start position 958, length 3, of the zeroed window.
    EXPECT_THAT(lzss_decode(std::vector<std::uint8_t>{0x00, 0xBE, 0xC0}, 3), ElementsAre(0, 0, 0));
    // 0x00 0xFF: position 0x300, length 66, all zero at the start.
    const auto long_copy = lzss_decode(std::vector<std::uint8_t>{0x00, 0x00, 0xFF}, 66);
    EXPECT_EQ(long_copy.size(), 66u);
    EXPECT_THAT(long_copy, Each(0));
    // A reference reads what it is writing: "ab" then position 958 length 5 repeats it.
    EXPECT_THAT(lzss_decode(std::vector<std::uint8_t>{0x03, 'a', 'b', 0xBE, 0xC2}, 7),
                ElementsAre('a', 'b', 'a', 'b', 'a', 'b', 'a'));
    // The output stops at its size within a group, and at the end of the data.
    EXPECT_THAT(lzss_decode(std::vector<std::uint8_t>{0xFF, 1, 2, 3, 4}, 2), ElementsAre(1, 2));
    EXPECT_THAT(lzss_decode(std::vector<std::uint8_t>{0xFF, 1, 2}, 9), ElementsAre(1, 2));
}

TEST(LzssDecode, CutOrOverlongDataFails) {
    EXPECT_THROW(
        {
            try {
                lzss_decode(std::vector<std::uint8_t>{0x00, 0xBE}, 3);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Texture compressed bounds");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(
        {
            try {
                lzss_decode(std::vector<std::uint8_t>{0x00, 0xBE, 0xC1}, 3);  // 4 bytes into 3
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Texture resource length");
                throw;
            }
        },
        std::runtime_error);
}

// The cartridge's own encoder (the test cartridge's) and this decoder agree on any input.
TEST(LzssDecode, RoundTripsThroughTheCartridgeEncoder) {
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back(std::vector<std::uint8_t>(3000, 0));
    std::vector<std::uint8_t> mixed;
    std::uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1103515245u + 12345u;
        mixed.push_back(i % 300 < 150 ? static_cast<std::uint8_t>(i % 7) : static_cast<std::uint8_t>(state >> 24));
    }
    inputs.push_back(mixed);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        const auto packed = test_support::lzss_encode(input);
        if (input.empty())
            continue;
        EXPECT_EQ(lzss_decode(packed, static_cast<std::uint32_t>(input.size())), input);
    }
}

TEST(GameResource, HeaderFaultsHaveTheirMessages) {
    const auto image = bmp_bytes(32);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> cartridge;
        std::uint32_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"stored", resource(0, 0, 32, image, 32), 0, "read"},
        {"header past the end", resource(0, 0, 32, image, 32), 17 + 32 - 16, "Texture ROM bounds"},
        {"offset wraps", resource(0, 0, 32, image, 32), 0xFFFFFFF8u, "Texture ROM bounds"},
        {"kind 2", resource(2, 0, 32, image, 32), 0, "Texture resource header"},
        {"reserved", resource(0, 1, 32, image, 32), 0, "Texture resource header"},
        {"unpacked 0", resource(0, 0, 0, image, 32), 0, "Texture resource header"},
        {"unpacked 0x100001", resource(1, 0, 0x100001, image, 32), 0, "Texture resource header"},
        {"packed past the end", resource(0, 0, 32, image, 33), 0, "Texture resource header"},
        {"stored short of its size", resource(0, 0, 32, bmp_bytes(31), 31), 0, "Texture BMP header"},
        {"stored over its size", resource(0, 0, 31, image, 32), 0, "Texture resource length"},
        {"under 16 bytes", resource(0, 0, 15, bmp_bytes(15), 15), 0, "Texture BMP header"},
        {"no signature", resource(0, 0, 4, {'B', 'M', 'Q', 6}, 4), 0, "Texture BMP header"},
        {"cut reference", resource(1, 0, 32, {0x00, 0xBE}, 2), 0, "Texture compressed bounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_error(c.cartridge, c.offset), c.message);
    }
    auto packed = test_support::lzss_encode(image);
    auto lzss = resource(1, 0, 32, packed, static_cast<std::uint32_t>(packed.size()));
    lzss.insert(lzss.begin(), 8, 0xEE);
    EXPECT_EQ(native_read_texture_resource(lzss, 8), image);
}

}  // namespace game_resource_test
