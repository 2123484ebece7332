#pragma once
// A State over synthetic guest RAM whose microcode database knows one synthetic F3DEX2 image at the
// game's task addresses, plus helpers that write display lists and records in guest order.

#include "prism/gbi_manager.h"
#include "prism/state.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace prism_test {

constexpr std::uint32_t kTextAddress = 0x63510;
constexpr std::uint32_t kDataAddress = 0x78E00;
constexpr std::uint32_t kTextSize = 0x1000;
constexpr std::uint32_t kDataSize = 0x800;

inline std::uint32_t guest(std::uint32_t physical) { return kGuestRamBase + physical; }

// Fills a segment with a recognisable pattern and returns the XXH3 of its first `size` bytes.
inline std::uint64_t writeMicrocodeImage(const test_support::GuestRam& ram, std::uint32_t physical, std::uint32_t size,
                                         std::uint32_t seed) {
    const GuestMemory memory = ram.mem();
    for (std::uint32_t i = 0; i < size; i += 4) {
        memory.set_u32(guest(physical + i), seed * 2654435761u + i);
    }
    return XXH3_64bits(memory.host(guest(physical)), size);
}

inline Prism::GBIDatabase singleMicrocodeDatabase(const test_support::GuestRam& ram, Prism::GBIFamily family) {
    Prism::GBIMicrocode microcode;
    microcode.record.label = "synthetic";
    microcode.record.family = family;
    microcode.textSize = kTextSize;
    microcode.textHash = writeMicrocodeImage(ram, kTextAddress, kTextSize, 1);
    microcode.dataSize = kDataSize;
    microcode.dataHash = writeMicrocodeImage(ram, kDataAddress, kDataSize, 2);
    return Prism::GBIDatabase({microcode});
}

using Commands = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Guest RAM, the microcode manager and the display-list state, with helpers to write what a
// display list reads; GPU fixtures take it beside their own base.
class DisplayListHarness {
protected:
    explicit DisplayListHarness(Prism::GBIFamily family = Prism::GBIFamily::F3DEX2)
        : manager(singleMicrocodeDatabase(ram, family)),
          state(Prism::StateSetup{ram.rdram(), &miInterrupt, [this] { ++interruptChecks; }}, manager) {}

    void startTask() { manager.checkUCodeChange(kTextAddress, kDataAddress, true); }

    void writeList(std::uint32_t physical, const Commands& commands) const {
        for (const auto& [w0, w1] : commands) {
            ram.mem().set_u32(guest(physical), w0);
            ram.mem().set_u32(guest(physical + 4), w1);
            physical += 8;
        }
    }

    void run(const Commands& commands, std::uint32_t physical = 0x10000) {
        writeList(physical, commands);
        manager.processDisplayList(physical);
    }

    void writeFixedMatrix(std::uint32_t physical, const Prism::Matrix4& m) const {
        for (std::uint32_t n = 0; n < 16; ++n) {
            const auto fixed = static_cast<std::int32_t>(m[n / 4][n % 4] * 65536.0f);
            ram.mem().set_u16(guest(physical + 2 * n),
                              static_cast<std::uint16_t>(static_cast<std::uint32_t>(fixed) >> 16));
            ram.mem().set_u16(guest(physical + 32 + 2 * n), static_cast<std::uint16_t>(fixed & 0xFFFF));
        }
    }

    void writeHalfwords(std::uint32_t physical, const std::vector<std::int16_t>& values) const {
        for (std::int16_t v : values) {
            ram.mem().set_s16(guest(physical), v);
            physical += 2;
        }
    }

    // One 16-byte vertex: position, texture coordinates and colour.
    void writeVertex(std::uint32_t physical, std::int16_t x, std::int16_t y, std::int16_t z, std::int16_t s = 0,
                     std::int16_t t = 0, std::uint32_t rgba = 0xFFFFFFFF) const {
        writeHalfwords(physical, {x, y, z, 0, s, t});
        ram.mem().set_u32(guest(physical + 12), rgba);
    }

    // Four vertices of a square of half-size 16 around the model's origin at depth 0, counter-
    // clockwise from the lower left.
    void writeCentredSquare(std::uint32_t physical) const {
        writeVertex(physical + 0, -16, -16, 0);
        writeVertex(physical + 16, 16, -16, 0);
        writeVertex(physical + 32, 16, 16, 0);
        writeVertex(physical + 48, -16, 16, 0);
    }

    test_support::GuestRam ram;
    std::uint32_t miInterrupt = 0;
    int interruptChecks = 0;
    Prism::GBIManager manager;
    Prism::State state;
};

class PrismTest : public ::testing::Test, protected DisplayListHarness {
protected:
    explicit PrismTest(Prism::GBIFamily family = Prism::GBIFamily::F3DEX2) : DisplayListHarness(family) {}
};

// F3DEX2 command words.
inline std::pair<std::uint32_t, std::uint32_t> gVtx(std::uint32_t count, std::uint32_t first, std::uint32_t address) {
    return {0x01000000u | (count << 12) | ((first + count) << 1), address};
}
inline std::pair<std::uint32_t, std::uint32_t> gTri1(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return {0x05000000u | (a << 17) | (b << 9) | (c << 1), 0};
}
inline std::pair<std::uint32_t, std::uint32_t> gTri2(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                                                     std::uint32_t e, std::uint32_t f) {
    return {0x06000000u | (a << 17) | (b << 9) | (c << 1), (d << 17) | (e << 9) | (f << 1)};
}
inline std::pair<std::uint32_t, std::uint32_t> gGeometryMode(std::uint32_t clear, std::uint32_t set) {
    return {0xD9000000u | (clear & 0xFFFFFF), set};
}
inline std::pair<std::uint32_t, std::uint32_t> gMtx(std::uint8_t params, std::uint32_t address) {
    return {0xDA380000u | params, address};
}
inline std::pair<std::uint32_t, std::uint32_t> gDL(std::uint32_t address, bool branch = false) {
    return {0xDE000000u | (branch ? 0x10000u : 0u), address};
}
inline std::pair<std::uint32_t, std::uint32_t> gEndDL() { return {0xDF000000u, 0}; }
inline std::pair<std::uint32_t, std::uint32_t> gMoveWord(std::uint32_t index, std::uint32_t offset,
                                                         std::uint32_t value) {
    return {0xDB000000u | (index << 16) | offset, value};
}
inline std::pair<std::uint32_t, std::uint32_t> gSetCImg(std::uint32_t fmt, std::uint32_t siz, std::uint32_t width,
                                                        std::uint32_t address) {
    return {0xFF000000u | (fmt << 21) | (siz << 19) | (width - 1), address};
}

}  // namespace prism_test
