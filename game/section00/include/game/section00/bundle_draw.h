#pragma once
// Drawing bundle models: every node that carries a mesh gets its matrix computed on the CPU in
// floating point, converted into the next matrix slot of the frame bank, loaded with G_MTX, and its
// mesh called with G_DL. Plain, billboard, highlight and texture-generated meshes differ only in a
// short preamble.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). dlp is the
// address of the word holding the next free display-list command, bases 0-3 the four segment
// bases (base 0 is the bundle); each routine returns the next free matrix slot in v0.
#define VELM_SECTION00_BUNDLE_DRAW(F, ALIAS)                                                 \
    /* a0 dlp, a1 bundle, a2-a3 bases 1, 2; stack base 3, node-table offset, index, slot. */ \
    F(velm_bundle_desc_draw, 0x80034840, 0x448)                                              \
    /* a0 dlp, a1-a3 bases 0-2; stack base 3, entry index, slot. */                          \
    F(velm_bundle_entry_draw, 0x80034C88, 0x634)                                             \
    /* a0 pose, a1 dlp, a2 slot, a3 bundle; stack mesh entry, changed flag address. */       \
    F(velm_bundle_push_node_transform, 0x800352BC, 0x2DC)                                    \
    /* a0 node, a1 dlp, a2-a3 bases 0, 1; stack bases 2, 3, slot. */                         \
    F(velm_bundle_node_draw, 0x80035598, 0x144)                                              \
    /* a0 instance, a1 dlp, a2-a3 bases 0, 1; stack bases 2, 3, slot. */                     \
    F(velm_bundle_instance_draw, 0x800356DC, 0xF4)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_BUNDLE_DRAW)

namespace game::section00 {

// The float matrix stack of a bundle draw: level 0 is the base matrix of the draw.
constexpr std::uint32_t kBundleMatrixStack = 0x8007F750;
constexpr std::uint32_t kBundleStackLevel = 0x8007F740;
constexpr std::int32_t kBundleStackLevels = 20;
constexpr std::uint32_t kBillboardScratch = 0x8007F700;
// The texture-generation state of the display list, carried from one mesh to the next.
constexpr std::uint32_t kMeshHighlightOn = 0x80071360;
constexpr std::uint32_t kMeshTextureGenOn = 0x80071364;
constexpr std::uint32_t kHighlightTexture = 0x80070F60;

}  // namespace game::section00
