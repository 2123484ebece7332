#pragma once
// The console's texture unit on the CPU: the texels a tile reads from texture memory, for checking
// what the GPU decodes.

#include <array>
#include <cstdint>
#include <vector>

#include "rdp_formats.h"

namespace prism_test {

constexpr uint32_t kTmemBytes = 4096;
constexpr uint32_t kHighHalf = 0x800;

enum Fmt : uint32_t { RGBA = 0, CI = 2, IA = 3, I = 4 };
enum Tlut : uint32_t { NoTlut = 0, TlutRGBA16 = 2, TlutIA16 = 3 };

struct Tile {
    const char* name;
    uint32_t fmt;
    uint32_t siz;
    uint32_t width;
    uint32_t height;
    uint32_t address;  // 64-bit words
    uint32_t stride;   // 64-bit words per row
    uint32_t tlut;
    uint32_t palette;
};

// A texel as the console's texture unit reads it from TMEM: rows start at the tile's address plus
// the line per row; odd rows have the two 32-bit halves of every 64-bit word exchanged; 32-bit
// texels keep red and green in the low 2 KiB and blue and alpha at the same offset in the high
// 2 KiB; the look-up table holds 16-bit entries 8 bytes apart in the high half.
inline Texel cpuTexel(const std::vector<uint8_t>& tmem, const Tile& tile, uint32_t s, uint32_t t) {
    const uint32_t row = (tile.address + t * tile.stride) * 8;
    const uint32_t swap = t % 2 == 1 ? 4 : 0;
    auto byteAt = [&](uint32_t offset) { return tmem[((row + offset) ^ swap) % kTmemBytes]; };
    auto lookUp = [&](uint32_t entry) {
        const uint32_t v = tmem[kHighHalf + entry * 8] << 8 | tmem[kHighHalf + entry * 8 + 1];
        return tile.tlut == TlutIA16 ? fromIA16(v) : fromRGBA16(v);
    };
    if (tile.siz == 3) {
        const uint32_t low = ((row + s * 2) ^ swap) % kHighHalf;
        return {tmem[low], tmem[low + 1], tmem[low + kHighHalf], tmem[low + kHighHalf + 1]};
    }
    if (tile.siz == 2) {
        const uint32_t v = byteAt(s * 2) << 8 | byteAt(s * 2 + 1);
        return tile.fmt == IA ? fromIA16(v) : fromRGBA16(v);
    }
    if (tile.siz == 1) {
        const uint8_t b = byteAt(s);
        if (tile.tlut != NoTlut) {
            return lookUp(b);
        }
        if (tile.fmt == IA) {
            const auto i = uint8_t((b >> 4) * 17);
            return {i, i, i, uint8_t((b & 15) * 17)};
        }
        return {b, b, b, b};
    }
    const uint8_t b = byteAt(s / 2);
    const uint32_t n = s % 2 == 0 ? b >> 4 : b & 15;
    if (tile.tlut != NoTlut) {
        return lookUp(tile.palette * 16 + n);
    }
    if (tile.fmt == IA) {
        // Three intensity bits repeated across the byte, one alpha bit.
        const uint32_t i3 = n >> 1;
        const auto i = uint8_t(i3 << 5 | i3 << 2 | i3 >> 1);
        return {i, i, i, uint8_t(n & 1 ? 255 : 0)};
    }
    const auto i = uint8_t(n * 17);
    return {i, i, i, i};
}

inline std::vector<uint8_t> tmemImage() {
    std::vector<uint8_t> tmem(kTmemBytes);
    uint32_t state = 0x9E3779B9u;
    for (uint8_t& b : tmem) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = uint8_t(state >> 24);
    }
    return tmem;
}

}  // namespace prism_test
