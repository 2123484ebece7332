#pragma once
// Drawing a heap model instance: its node tree walked depth first, every node with a mesh (its
// own or one of a followed instance) given a model-view matrix and then its materials.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MODEL_DRAW(F, ALIAS)                                                  \
    /* a0 instance, a1 mesh number, a2 and a3 scale x and y (f32 bits), stack scale z (f32 \
       bits) and the guest address of a float node matrix. */ \
    F(velm_model_draw_mesh, 0x8003AC14, 0x314)                                               \
    /* a0 node. */                                                                           \
    F(velm_model_draw_node, 0x8003AF28, 0xC4)                                                \
    /* a0 instance. */                                                                       \
    F(velm_model_draw, 0x8003AFEC, 0xE4)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MODEL_DRAW)

namespace game::section00 {

// The draw's working copies of the display-list pointer and of the frame's matrix-slot counter,
// published when the whole instance is drawn.
constexpr std::uint32_t kModelDlPointer = 0x800828F4;
constexpr std::uint32_t kModelMatrixSlot = 0x800829F8;

}  // namespace game::section00
