#include "prism/rdp_handlers.h"

#include "prism/state.h"

#include <cmath>

namespace Prism {

namespace {

using Command = DisplayListCommand;
using RdpOperation = void (*)(State&, const Command&);

std::uint16_t bits(std::uint32_t word, unsigned shift, unsigned width) {
    return static_cast<std::uint16_t>((word >> shift) & ((1u << width) - 1u));
}

// Tile-coordinate commands share one layout: tile, uls, ult, lrs and a fourth value.
struct TileCoordinates {
    std::uint8_t tile;
    std::uint16_t uls, ult, lrs, fourth;
};
TileCoordinates tileCoordinates(const Command& c) {
    return {static_cast<std::uint8_t>(bits(c.w1, 24, 3)), bits(c.w0, 12, 12), bits(c.w0, 0, 12), bits(c.w1, 12, 12),
            bits(c.w1, 0, 12)};
}

void fullSync(State& state, const Command&) {
    state.fullSync();
    state.signalDPInterrupt();
}
void setKeyGB(State& state, const Command& c) {
    state.rdp().setKeyGB(static_cast<std::uint8_t>(c.w1 >> 24), static_cast<std::uint8_t>(c.w1 >> 16),
                         static_cast<std::uint8_t>(c.w1 >> 8), static_cast<std::uint8_t>(c.w1));
}
void setKeyR(State& state, const Command& c) {
    state.rdp().setKeyR(static_cast<std::uint8_t>(c.w1 >> 8), static_cast<std::uint8_t>(c.w1));
}
void setConvert(State& state, const Command& c) {
    state.rdp().setConvert({bits(c.w0, 13, 9), bits(c.w0, 4, 9),
                            static_cast<std::int32_t>((bits(c.w0, 0, 4) << 5) | bits(c.w1, 27, 5)), bits(c.w1, 18, 9),
                            bits(c.w1, 9, 9), bits(c.w1, 0, 9)});
}
void setScissor(State& state, const Command& c) {
    state.rdp().setScissor(static_cast<std::uint8_t>(bits(c.w1, 24, 2)), bits(c.w0, 12, 12), bits(c.w0, 0, 12),
                           bits(c.w1, 12, 12), bits(c.w1, 0, 12));
}
void setPrimDepth(State& state, const Command& c) {
    state.rdp().setPrimDepth(static_cast<std::uint16_t>(c.w1 >> 16), static_cast<std::uint16_t>(c.w1));
}
void setOtherMode(State& state, const Command& c) { state.rdp().setOtherMode(c.w0 & 0xFFFFFF, c.w1); }
template <void (RDP::*Operation)(std::uint8_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t)>
void tileCoordinateCommand(State& state, const Command& c) {
    const TileCoordinates t = tileCoordinates(c);
    (state.rdp().*Operation)(t.tile, t.uls, t.ult, t.lrs, t.fourth);
}
constexpr auto loadTLUT = tileCoordinateCommand<&RDP::loadTLUT>;
constexpr auto setTileSize = tileCoordinateCommand<&RDP::setTileSize>;
constexpr auto loadBlock = tileCoordinateCommand<&RDP::loadBlock>;
constexpr auto loadTile = tileCoordinateCommand<&RDP::loadTile>;
void setTile(State& state, const Command& c) {
    TileDescriptor d;
    d.fmt = static_cast<std::uint8_t>(bits(c.w0, 21, 3));
    d.siz = static_cast<std::uint8_t>(bits(c.w0, 19, 2));
    d.line = bits(c.w0, 9, 9);
    d.tmem = bits(c.w0, 0, 9);
    d.palette = static_cast<std::uint8_t>(bits(c.w1, 20, 4));
    d.cmt = static_cast<std::uint8_t>(bits(c.w1, 18, 2));
    d.cms = static_cast<std::uint8_t>(bits(c.w1, 8, 2));
    d.maskt = static_cast<std::uint8_t>(bits(c.w1, 14, 4));
    d.masks = static_cast<std::uint8_t>(bits(c.w1, 4, 4));
    d.shiftt = static_cast<std::uint8_t>(bits(c.w1, 10, 4));
    d.shifts = static_cast<std::uint8_t>(bits(c.w1, 0, 4));
    state.rdp().setTile(static_cast<std::uint8_t>(bits(c.w1, 24, 3)), d);
}
void fillRect(State& state, const Command& c) {
    state.rdp().fillRect(bits(c.w1, 12, 12), bits(c.w1, 0, 12), bits(c.w0, 12, 12), bits(c.w0, 0, 12));
}
void setFillColor(State& state, const Command& c) { state.rdp().setFillColor(c.w1); }
void setFogColor(State& state, const Command& c) { state.rdp().setFogColor(c.w1); }
void setBlendColor(State& state, const Command& c) { state.rdp().setBlendColor(c.w1); }
void setPrimColor(State& state, const Command& c) {
    state.rdp().setPrimColor(static_cast<std::uint8_t>(c.w0), static_cast<std::uint8_t>(bits(c.w0, 8, 5)), c.w1);
}
void setEnvColor(State& state, const Command& c) { state.rdp().setEnvColor(c.w1); }
void setCombine(State& state, const Command& c) {
    state.rdp().setCombine((static_cast<std::uint64_t>(c.w1) << 32) | c.w0);
}
struct ImageFields {
    std::uint8_t fmt, siz;
    std::uint16_t width;
};
ImageFields imageFields(const Command& c) {
    return {static_cast<std::uint8_t>(bits(c.w0, 21, 3)), static_cast<std::uint8_t>(bits(c.w0, 19, 2)),
            static_cast<std::uint16_t>(bits(c.w0, 0, 12) + 1)};
}
void setTextureImage(State& state, const Command& c) {
    const ImageFields f = imageFields(c);
    state.rdp().setTextureImage(f.fmt, f.siz, f.width, c.w1);
}
void setDepthImage(State& state, const Command& c) { state.rdp().setDepthImage(c.w1); }
void setColorImage(State& state, const Command& c) {
    const ImageFields f = imageFields(c);
    state.rdp().setColorImage(f.fmt, f.siz, f.width, c.w1);
}
void nothing(State&, const Command&) {}

struct Entry {
    std::uint8_t opcode;
    RdpOperation operation;
};
// The eight-byte commands; the texture rectangles differ between the forms and are added apart.
constexpr Entry kOperations[] = {
    {0xE6, nothing},     {0xE7, nothing},      {0xE8, nothing},         {0xE9, fullSync},      {0xEA, setKeyGB},
    {0xEB, setKeyR},     {0xEC, setConvert},   {0xED, setScissor},      {0xEE, setPrimDepth},  {0xEF, setOtherMode},
    {0xF0, loadTLUT},    {0xF2, setTileSize},  {0xF3, loadBlock},       {0xF4, loadTile},      {0xF5, setTile},
    {0xF6, fillRect},    {0xF7, setFillColor}, {0xF8, setFogColor},     {0xF9, setBlendColor}, {0xFA, setPrimColor},
    {0xFB, setEnvColor}, {0xFC, setCombine},   {0xFD, setTextureImage}, {0xFE, setDepthImage}, {0xFF, setColorImage},
};

template <std::size_t I>
void listHandler(State& state, const Command& c, DisplayListCursor&) {
    kOperations[I].operation(state, c);
}
template <std::size_t I>
void rawHandler(State& state, std::span<const Command> command) {
    kOperations[I].operation(state, command[0]);
}

void texRect(State& state, const Command& c, std::uint32_t st, std::uint32_t steps, bool flip) {
    state.rdp().texRect(bits(c.w1, 12, 12), bits(c.w1, 0, 12), bits(c.w0, 12, 12), bits(c.w0, 0, 12),
                        static_cast<std::uint8_t>(bits(c.w1, 24, 3)), static_cast<std::int16_t>(st >> 16),
                        static_cast<std::int16_t>(st), static_cast<std::int16_t>(steps >> 16),
                        static_cast<std::int16_t>(steps), flip);
}

// The display-list form takes s, t and the steps from the two commands that follow (G_RDPHALF_1
// and G_RDPHALF_2 of the family) and moves the cursor onto the second of them.
template <bool Flip>
void listTexRect(State& state, const Command& c, DisplayListCursor& cursor) {
    const auto guest = state.fromRDRAM(cursor.address + kCommandBytes, 2 * kCommandBytes);
    if (!guest) {
        cursor.end();
        return;
    }
    const GuestMemory memory = state.memory();
    texRect(state, c, memory.u32(*guest + 4), memory.u32(*guest + 12), Flip);
    cursor.address += 2 * kCommandBytes;
}

template <bool Flip>
void rawTexRect(State& state, std::span<const Command> command) {
    texRect(state, command[0], command[1].w0, command[1].w1, Flip);
}

void rawTriangle(State& state, std::span<const Command> command) {
    const bool perspective = (state.rdp().otherMode().high & (1u << 19)) != 0;
    const RawTriangle triangle = decodeRawTriangle(command, perspective);
    state.rdp().drawTriangles(1, triangle.positions.data(), triangle.texcoords.data(), triangle.colors.data(),
                              triangle.tile, triangle.levels);
}

void listNoop(State&, const Command&, DisplayListCursor&) {}
void rawNoop(State&, std::span<const Command>) {}

template <std::size_t... I>
void installOperations(GBI& gbi, RawCommandTable* raw, std::index_sequence<I...>) {
    if (raw == nullptr) {
        ((gbi.handlers[kOperations[I].opcode] = listHandler<I>), ...);
    } else {
        ((raw->handlers[kOperations[I].opcode & 0x3F] = rawHandler<I>), ...);
    }
}

constexpr auto kOperationIndices = std::make_index_sequence<std::size(kOperations)>{};

}  // namespace

void rdpListTexRect(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    listTexRect<false>(state, c, cursor);
}

void setupRDPHandlers(GBI& gbi) {
    gbi.handlers[0] = listNoop;
    installOperations(gbi, nullptr, kOperationIndices);
    gbi.handlers[0xE4] = listTexRect<false>;
    gbi.handlers[0xE5] = listTexRect<true>;
}

void setupRawRDPHandlers(RawCommandTable& table) {
    GBI unused;
    table.handlers[0] = rawNoop;
    installOperations(unused, &table, kOperationIndices);
    table.handlers[0x24] = rawTexRect<false>;
    table.handlers[0x25] = rawTexRect<true>;
    for (std::uint8_t id = 0x08; id <= 0x0F; ++id) {
        table.handlers[id] = rawTriangle;
    }
}

namespace {

// A 16.16 value from its integer and fraction halves, each a halfword of the command's words: the
// lane-th halfword of a block of four (two words), first halfword in the high half of a word.
float halfwordPair(std::span<const std::uint32_t> words, std::size_t integerWord, std::size_t fractionWord,
                   std::size_t lane) {
    const std::uint32_t i = words[integerWord + lane / 2] >> (lane % 2 == 0 ? 16 : 0);
    const std::uint32_t f = words[fractionWord + lane / 2] >> (lane % 2 == 0 ? 16 : 0);
    const auto fixed = static_cast<std::int32_t>(((i & 0xFFFF) << 16) | (f & 0xFFFF));
    return static_cast<float>(fixed) / 65536.0f;
}

struct Attribute {
    float start, de, dx;
    std::array<float, 3> at(const std::array<float, 3>& dy, float dx2) const {
        return {start + dy[0] * de, start + dy[1] * de, start + dy[2] * de + dx2 * dx};
    }
};

// One attribute of a shade or texture block of 16 words: integer parts of the values (words 0-1),
// of the x-derivatives (2-3), fractions of the values (4-5), of the x-derivatives (6-7), integer
// parts of the edge derivatives (8-9), of the y-derivatives (10-11), fractions of the edge
// derivatives (12-13), of the y-derivatives (14-15).
Attribute blockAttribute(std::span<const std::uint32_t> block, std::size_t lane) {
    return {halfwordPair(block, 0, 4, lane), halfwordPair(block, 8, 12, lane), halfwordPair(block, 2, 6, lane)};
}

}  // namespace

RawTriangle decodeRawTriangle(std::span<const DisplayListCommand> command, bool perspective) {
    std::array<std::uint32_t, 44> words{};
    for (std::size_t i = 0; i < command.size() && 2 * i + 1 < words.size(); ++i) {
        words[2 * i] = command[i].w0;
        words[2 * i + 1] = command[i].w1;
    }
    const std::uint32_t id = (words[0] >> 24) & 0x3F;
    const bool shade = (id & 4) != 0, texture = (id & 2) != 0, depth = (id & 1) != 0;
    RawTriangle triangle;
    triangle.levels = static_cast<std::uint8_t>((words[0] >> 19) & 7);
    triangle.tile = static_cast<std::uint8_t>((words[0] >> 16) & 7);
    const float yl = static_cast<float>(static_cast<std::int16_t>(words[0])) / 4.0f;
    const float ym = static_cast<float>(static_cast<std::int16_t>(words[1] >> 16)) / 4.0f;
    const float yh = static_cast<float>(static_cast<std::int16_t>(words[1])) / 4.0f;
    const float base = std::floor(yh);
    const float xl = static_cast<float>(static_cast<std::int32_t>(words[2])) / 65536.0f;
    const float xh = static_cast<float>(static_cast<std::int32_t>(words[4])) / 65536.0f;
    const float dxh = static_cast<float>(static_cast<std::int32_t>(words[5])) / 65536.0f;
    const std::array<float, 3> dy{yh - base, yl - base, ym - base};
    const float dx2 = xl - (xh + dxh * dy[2]);
    const std::array<float, 3> x{xh + dxh * dy[0], xh + dxh * dy[1], xl};
    const std::array<float, 3> y{yh, yl, ym};

    std::size_t next = 8;
    std::span<const std::uint32_t> all(words);
    if (shade) {
        const auto block = all.subspan(next, 16);
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const auto values = blockAttribute(block, lane).at(dy, dx2);
            for (int v = 0; v < 3; ++v) {
                triangle.colors[v][lane] = values[v] / 255.0f;
            }
        }
        next += 16;
    }
    std::array<std::array<float, 3>, 3> stw{};
    if (texture) {
        const auto block = all.subspan(next, 16);
        for (std::size_t lane = 0; lane < 3; ++lane) {
            stw[lane] = blockAttribute(block, lane).at(dy, dx2);
        }
        next += 16;
    }
    std::array<float, 3> z{};
    if (depth) {
        const auto raw = [&](std::size_t k) { return static_cast<float>(static_cast<std::int32_t>(words[next + k])); };
        const Attribute zAttribute{raw(0), raw(2), raw(1)};
        z = zAttribute.at(dy, dx2);
        for (float& value : z) {
            value = std::ldexp(value, -31);
        }
    }
    for (int v = 0; v < 3; ++v) {
        float w = 1.0f;
        std::array<float, 2> st{};
        if (texture) {
            if (perspective) {
                w = 65536000.0f / stw[2][v];
                st = {stw[0][v] / stw[2][v] * 1024.0f, stw[1][v] / stw[2][v] * 1024.0f};
            } else {
                st = {stw[0][v] * 1024.0f / 16384.0f, stw[1][v] * 1024.0f / 16384.0f};
            }
        }
        triangle.positions[v] = {x[v], y[v], z[v], w};
        triangle.texcoords[v] = st;
    }
    return triangle;
}

}  // namespace Prism
