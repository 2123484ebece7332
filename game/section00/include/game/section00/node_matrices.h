#pragma once
// World placements of a heap model's nodes without drawing them: each node's float matrix is its
// local translation, rotation and scale, in the order the model data gives, composed onto its
// parent's, starting from the frame's base matrix.

#include "game/function_table.h"
#include "game/section00/float_matrix.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_NODE_MATRICES(F, ALIAS)                                  \
    /* a0 node, a1 pointer to a word: 1 stored when the node pushed a level. */ \
    F(velm_model_node_local_matrix, 0x800395F4, 0x2C0)                          \
    /* a0 node. */                                                              \
    F(velm_model_node_matrices_recursive, 0x800398B4, 0xC8)                     \
    /* a0 instance. */                                                          \
    F(velm_model_compute_node_matrices, 0x8003997C, 0x50)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_NODE_MATRICES)

namespace game::section00 {

// The float matrix stack shared by the node matrices and the model draw; level 0 is the base.
constexpr std::uint32_t kFloatMatrixStack = 0x800DAED0;
constexpr std::uint32_t kFloatMatrixLevel = 0x800918B4;
// The levels the stack area holds. The game did not check the depth; a deeper node here keeps
// its parent's matrix.
constexpr std::uint32_t kFloatMatrixLevels = 32;
constexpr std::uint32_t float_matrix_level(std::uint32_t level) {
    return kFloatMatrixStack + FloatMatrix::kBytes * level;
}

}  // namespace game::section00
