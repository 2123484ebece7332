#pragma once
// An object's placement: its float matrix built from position, rotation and scale in the step
// and axis order the object stores, and that matrix handed to the microcode as the base matrix of
// a node tree or as the model-view matrix of the next draw.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_OBJECT_MATRIX(F, ALIAS)                                               \
    /* a0 object. */                                                                         \
    F(velm_object_build_matrix, 0x8002DA98, 0x460)                                           \
    /* a0 object, a1 mode (0 draw matrix, 1 base matrix, 2 base matrix through the view). */ \
    F(velm_object_load_matrix, 0x8002DEF8, 0x218)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_OBJECT_MATRIX)

namespace game::section00 {

// The transform steps and rotation axes an object's order bytes name; other values skip.
enum ObjectTransformStep : std::uint8_t { kStepTranslate = 0, kStepScale = 1, kStepRotate = 2 };
enum ObjectRotationAxis : std::uint8_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

enum ObjectMatrixMode : std::uint32_t { kDrawMatrix = 0, kBaseMatrix = 1, kBaseMatrixThroughView = 2 };

}  // namespace game::section00
