#pragma once
// Section 47's sequence puzzle at its centre: the sequence state's routines (reset, arm, the armed
// query, an entry, the frame tick and the result query), the plate, kind 488, which the player's
// body presses to arm the sequence and which rises and resets it on a wrong or late one, and the
// master, kind 588, which makes the three sequence objects itself and, on the first right
// sequence, sets flag 37, rises to its place with the world frozen and makes a ring of eight.

#include "game/function_table.h"
#include "game/section03/object_creation.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION47_SEQUENCE(F, ALIAS)   \
    /* a0 answer row. */                    \
    F(velm_s47_8023D6D0, 0x8023D6D0, 0x44)  \
    /* -> v0 1. */                          \
    F(velm_s47_8023D714, 0x8023D714, 0x10)  \
    /* -> v0 the armed byte. */             \
    F(velm_s47_8023D724, 0x8023D724, 0xC)   \
    /* a0 element. */                       \
    F(velm_s47_8023D730, 0x8023D730, 0xC8)  \
    F(velm_s47_8023D7F8, 0x8023D7F8, 0x38)  \
    /* -> v0 the result. */                 \
    F(velm_s47_8023D830, 0x8023D830, 0xC)   \
    F(velm_s47_8023D83C, 0x8023D83C, 0x130) \
    F(velm_s47_8023D96C, 0x8023D96C, 0xB8)  \
    F(velm_s47_8023DA24, 0x8023DA24, 0x40)  \
    F(velm_s47_8023DA64, 0x8023DA64, 0xC4)  \
    F(velm_s47_8023DB28, 0x8023DB28, 0xA8)  \
    F(velm_s47_8023DBD0, 0x8023DBD0, 0x94)  \
    F(velm_s47_8023F738, 0x8023F738, 0xC8)  \
    F(velm_s47_8023F808, 0x8023F808, 0x16C) \
    F(velm_s47_8023F974, 0x8023F974, 0x2CC) \
    F(velm_s47_8023FC40, 0x8023FC40, 0x5C)

VELM_SECTION_FUNCTIONS(section47, VELM_SECTION47_SEQUENCE)

namespace game::section47 {

// The plate's states: waiting, sinking and rising; made past the player it never answers.
constexpr std::int32_t kPlateWaiting = 1;
constexpr std::int32_t kPlateSinking = 2;
constexpr std::int32_t kPlateRising = 3;
constexpr std::int32_t kPlateAside = 100;
// The master's rise and ring.
constexpr std::int32_t kMasterRising = 2;
constexpr std::uint32_t kMasterFlag = 37;
// The state the master's ring objects are given.
constexpr std::int32_t kRingState = 8;

// Overlay data: the plate's and the master's description lists.
constexpr std::uint32_t kPlateList = 0x8023FCB4;
constexpr std::uint32_t kMasterList = 0x8023FF14;
// The world's lists of the master's ring objects, odd and even.
constexpr std::uint32_t kOddRingList = game::section03::kDropListB;
constexpr std::uint32_t kEvenRingList = game::section03::kDropListA;

}  // namespace game::section47
