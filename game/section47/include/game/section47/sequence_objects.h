#pragma once
// Section 47's sequence objects, kinds 515, 516 and 517: hidden until the sequence is armed, then
// grown to full size; pressed by the player's body, each enters its element (0, 1, 2); on a result
// they shrink and are removed (right) or come back hidden (wrong). And the lifting object, kind
// 514, which on a right sequence opens, rises 200 units and is removed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION47_SEQUENCE_OBJECTS(F, ALIAS) \
    F(velm_s47_8023DC64, 0x8023DC64, 0x9C)        \
    F(velm_s47_8023DD00, 0x8023DD00, 0x9C)        \
    F(velm_s47_8023DD9C, 0x8023DD9C, 0x9C)        \
    F(velm_s47_8023DE38, 0x8023DE38, 0x50)        \
    F(velm_s47_8023DE88, 0x8023DE88, 0x190)       \
    F(velm_s47_8023E020, 0x8023E020, 0x1A0)       \
    F(velm_s47_8023E1C0, 0x8023E1C0, 0x174)       \
    F(velm_s47_8023E334, 0x8023E334, 0xD0)        \
    F(velm_s47_8023E404, 0x8023E404, 0xB4)        \
    F(velm_s47_8023E4C0, 0x8023E4C0, 0x188)

VELM_SECTION_FUNCTIONS(section47, VELM_SECTION47_SEQUENCE_OBJECTS)

namespace game::section47 {

// The sequence objects' states: hidden or growing, at rest, pressed, shrinking.
constexpr std::int32_t kPieceHidden = 1;
constexpr std::int32_t kPieceAtRest = 2;
constexpr std::int32_t kPiecePressed = 3;
constexpr std::int16_t kFirstPieceKind = 515;
constexpr std::int16_t kLiftKind = 514;

// Overlay data: the sequence objects' lists (515, 516, 517) and sprite scripts (slot 2 shown,
// slot 3 at rest and pressed); the lifting object's list and scripts (closed, opening); the
// doubles of the sequence objects: full scale, growth step, shrink step, part-scale step, shrink
// end.
constexpr std::uint32_t kPieceLists[] = {0x8023FCFC, 0x8023FD24, 0x8023FD4C};
constexpr std::uint32_t kPieceShownScript = 0x8023FCD8;
constexpr std::uint32_t kPieceRestScript = 0x8023FCE4;
constexpr std::uint32_t kPiecePressedScript = 0x8023FCF0;
constexpr std::uint32_t kLiftList = 0x8023FD9C;
constexpr std::uint32_t kLiftClosedScript = 0x8023FD84;
constexpr std::uint32_t kLiftOpeningScript = 0x8023FD90;
constexpr std::uint32_t kPieceFullScale = 0x8023FF30;
constexpr std::uint32_t kPieceGrowStep = 0x8023FF38;
constexpr std::uint32_t kPieceShrinkStep = 0x8023FF40;
constexpr std::uint32_t kPiecePartStep = 0x8023FF48;
constexpr std::uint32_t kPieceShrinkEnd = 0x8023FF50;

}  // namespace game::section47
