#include "prism/rdp_handlers.h"

#include "prism/state.h"

#include "image_fields.h"

#include <cmath>

namespace Prism {

namespace {

using Command = DisplayListCommand;
using RdpOperation = void (*)(State&, const Command&);
namespace gbi = formats::gbi;

// A field of the command, narrowed to the width the RDP's operation takes.
template <typename Field>
std::uint8_t u8(const Command& c) {
    return static_cast<std::uint8_t>(Field::of(c));
}
template <typename Field>
std::uint16_t u16(const Command& c) {
    return static_cast<std::uint16_t>(Field::of(c));
}

// Tile-coordinate commands share one layout: tile, uls, ult, lrs and a fourth value.
struct TileCoordinates {
    std::uint8_t tile;
    std::uint16_t uls, ult, lrs, fourth;
};
TileCoordinates tileCoordinates(const Command& c) {
    using F = gbi::TileCoordinates;
    return {u8<F::Tile>(c), u16<F::Uls>(c), u16<F::Ult>(c), u16<F::Lrs>(c), u16<F::Fourth>(c)};
}

void fullSync(State& state, const Command&) {
    state.fullSync();
    state.signalDPInterrupt();
}
void setKeyGB(State& state, const Command& c) {
    using F = gbi::SetKeyGB;
    state.rdp().setKeyGB(u8<F::CenterG>(c), u8<F::ScaleG>(c), u8<F::CenterB>(c), u8<F::ScaleB>(c));
}
void setKeyR(State& state, const Command& c) {
    state.rdp().setKeyR(u8<gbi::SetKeyR::CenterR>(c), u8<gbi::SetKeyR::ScaleR>(c));
}
void setConvert(State& state, const Command& c) {
    using F = gbi::SetConvert;
    state.rdp().setConvert({u16<F::K0>(c), u16<F::K1>(c),
                            static_cast<std::int32_t>((F::K2High::of(c) << F::K2Low::kWidth) | F::K2Low::of(c)),
                            u16<F::K3>(c), u16<F::K4>(c), u16<F::K5>(c)});
}
void setScissor(State& state, const Command& c) {
    using F = gbi::SetScissor;
    state.rdp().setScissor(u8<F::Mode>(c), u16<F::UpperLeftX>(c), u16<F::UpperLeftY>(c), u16<F::LowerRightX>(c),
                           u16<F::LowerRightY>(c));
}
void setPrimDepth(State& state, const Command& c) {
    state.rdp().setPrimDepth(u16<gbi::SetPrimDepth::Z>(c), u16<gbi::SetPrimDepth::DeltaZ>(c));
}
void setOtherMode(State& state, const Command& c) { state.rdp().setOtherMode(gbi::RdpSetOtherMode::High::of(c), c.w1); }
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
    using F = gbi::SetTile;
    TileDescriptor d;
    d.fmt = u8<F::Format>(c);
    d.siz = u8<F::Size>(c);
    d.line = u16<F::Line>(c);
    d.tmem = u16<F::Tmem>(c);
    d.palette = u8<F::Palette>(c);
    d.cmt = u8<F::ClampMirrorT>(c);
    d.cms = u8<F::ClampMirrorS>(c);
    d.maskt = u8<F::MaskT>(c);
    d.masks = u8<F::MaskS>(c);
    d.shiftt = u8<F::ShiftT>(c);
    d.shifts = u8<F::ShiftS>(c);
    state.rdp().setTile(u8<F::Tile>(c), d);
}
void fillRect(State& state, const Command& c) {
    using F = gbi::Rectangle;
    state.rdp().fillRect(u16<F::UpperLeftX>(c), u16<F::UpperLeftY>(c), u16<F::LowerRightX>(c), u16<F::LowerRightY>(c));
}
void setFillColor(State& state, const Command& c) { state.rdp().setFillColor(c.w1); }
void setFogColor(State& state, const Command& c) { state.rdp().setFogColor(c.w1); }
void setBlendColor(State& state, const Command& c) { state.rdp().setBlendColor(c.w1); }
void setPrimColor(State& state, const Command& c) {
    state.rdp().setPrimColor(u8<gbi::SetPrimColor::LevelFraction>(c), u8<gbi::SetPrimColor::MinLevel>(c), c.w1);
}
void setEnvColor(State& state, const Command& c) { state.rdp().setEnvColor(c.w1); }
void setCombine(State& state, const Command& c) {
    state.rdp().setCombine((static_cast<std::uint64_t>(c.w1) << 32) | c.w0);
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
    {gbi::op::kLoadSync, nothing},
    {gbi::op::kPipeSync, nothing},
    {gbi::op::kTileSync, nothing},
    {gbi::op::kFullSync, fullSync},
    {gbi::op::kSetKeyGB, setKeyGB},
    {gbi::op::kSetKeyR, setKeyR},
    {gbi::op::kSetConvert, setConvert},
    {gbi::op::kSetScissor, setScissor},
    {gbi::op::kSetPrimDepth, setPrimDepth},
    {gbi::op::kRdpSetOtherMode, setOtherMode},
    {gbi::op::kLoadTlut, loadTLUT},
    {gbi::op::kSetTileSize, setTileSize},
    {gbi::op::kLoadBlock, loadBlock},
    {gbi::op::kLoadTile, loadTile},
    {gbi::op::kSetTile, setTile},
    {gbi::op::kFillRectangle, fillRect},
    {gbi::op::kSetFillColor, setFillColor},
    {gbi::op::kSetFogColor, setFogColor},
    {gbi::op::kSetBlendColor, setBlendColor},
    {gbi::op::kSetPrimColor, setPrimColor},
    {gbi::op::kSetEnvColor, setEnvColor},
    {gbi::op::kSetCombine, setCombine},
    {gbi::op::kSetTextureImage, setTextureImage},
    {gbi::op::kSetDepthImage, setDepthImage},
    {gbi::op::kSetColorImage, setColorImage},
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
    using F = gbi::Rectangle;
    state.rdp().texRect(u16<F::UpperLeftX>(c), u16<F::UpperLeftY>(c), u16<F::LowerRightX>(c), u16<F::LowerRightY>(c),
                        u8<F::Tile>(c), static_cast<std::int16_t>(st >> 16), static_cast<std::int16_t>(st),
                        static_cast<std::int16_t>(steps >> 16), static_cast<std::int16_t>(steps), flip);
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
    const bool perspective = gbi::other_mode_h::TexturePerspective::get(state.rdp().otherMode().high) != 0;
    const RawTriangle triangle = decodeRawTriangle(command, perspective);
    state.rdp().drawTriangles(1, triangle.positions.data(), triangle.texcoords.data(), triangle.colors.data(),
                              triangle.tile, triangle.levels);
}

void listNoop(State&, const Command&, DisplayListCursor&) {}
void rawNoop(State&, std::span<const Command>) {}

template <std::size_t... I>
void installOperations(GBI& table, RawCommandTable* raw, std::index_sequence<I...>) {
    if (raw == nullptr) {
        ((table.handlers[kOperations[I].opcode] = listHandler<I>), ...);
    } else {
        ((raw->handlers[kOperations[I].opcode & 0x3F] = rawHandler<I>), ...);
    }
}

constexpr auto kOperationIndices = std::make_index_sequence<std::size(kOperations)>{};

}  // namespace

void rdpListTexRect(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    listTexRect<false>(state, c, cursor);
}

void setupRDPHandlers(GBI& table) {
    table.handlers[0] = listNoop;
    installOperations(table, nullptr, kOperationIndices);
    table.handlers[gbi::op::kTextureRectangle] = listTexRect<false>;
    table.handlers[gbi::op::kTextureRectangleFlip] = listTexRect<true>;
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
    using F = gbi::RawTriangle;
    const bool shade = F::Shade::get(words[0]) != 0, texture = F::Texture::get(words[0]) != 0,
               depth = F::Depth::get(words[0]) != 0;
    RawTriangle triangle;
    triangle.levels = static_cast<std::uint8_t>(F::Levels::get(words[0]));
    triangle.tile = static_cast<std::uint8_t>(F::Tile::get(words[0]));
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
