#pragma once
// The handler record of one microcode family.

#include "prism/display_list_command.h"

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

namespace Prism {

class State;

enum class GBIFamily : std::uint32_t {
    Unsupported = 0,
    RDP = 1,
    F3D = 2,
    F3DVariantA = 3,
    F3DVariantB = 4,
    F3DVariantC = 5,
    F3DEX = 6,
    F3DEX2 = 7,
    F3DZEX2 = 8,
    S2DEX = 9,
    S2DEX2 = 10,
    L3DEX2 = 11,
};
constexpr std::size_t kGBIFamilyCount = 12;

// The family-specific numbers the RSP needs to interpret matrix and geometry-mode commands.
enum class GBIConstant : std::uint32_t {
    G_MTX_MODELVIEW,
    G_MTX_PROJECTION,
    G_MTX_MUL,
    G_MTX_LOAD,
    G_MTX_NOPUSH,
    G_MTX_PUSH,
    G_TEXTURE_ENABLE,
    G_SHADING_SMOOTH,
    G_CULL_FRONT,
    G_CULL_BACK,
    G_CULL_BOTH,
};

struct GBIFlags {
    std::uint8_t lxVariant = 0;
    std::uint8_t noNearClipping = 0;
    std::uint8_t rejectVariant = 0;
    std::uint8_t specialMatrixCommand = 0;
    bool operator==(const GBIFlags&) const = default;
};

// A display-list handler receives the command under the cursor and may move the cursor.
using CommandHandler = void (*)(State&, const DisplayListCommand&, DisplayListCursor&);
using GBIHook = void (*)(State&);

struct GBI {
    GBIFamily family = GBIFamily::Unsupported;
    bool filled = false;
    GBIHook taskStartHook = nullptr;
    GBIHook ucodeLoadHook = nullptr;
    std::array<CommandHandler, 256> handlers{};
    std::unordered_map<GBIConstant, std::uint32_t> constants;
    GBIFlags flags;
    bool pointLighting = false;

    std::uint32_t constant(GBIConstant key) const {
        auto it = constants.find(key);
        return it == constants.end() ? 0 : it->second;
    }
};

// Raw RDP commands run with the whole command (one or more 8-byte units) and cannot move the walk.
using RawCommandHandler = void (*)(State&, std::span<const DisplayListCommand>);
struct RawCommandTable {
    std::array<RawCommandHandler, 64> handlers{};
};

}  // namespace Prism
