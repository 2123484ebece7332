#pragma once
// Section 9's examinable object: examined with the B button it plays a sound, shows the current
// character's world message, faces the player while the message is open, at most 30 degrees a
// tick, and turns back to its heading in 30-degree steps afterwards.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION09_EXAMINABLE(F, ALIAS) \
    /* The examination: contact code 4. */  \
    F(velm_s9_8023DD00, 0x8023DD00, 0xC8)   \
    F(velm_s9_8023DE08, 0x8023DE08, 0x134)  \
    F(velm_s9_8023DF3C, 0x8023DF3C, 0x54)

VELM_SECTION_FUNCTIONS(section09, VELM_SECTION09_EXAMINABLE)

namespace game::section09 {

constexpr std::int32_t kExaminableIdle = 1;
constexpr std::int32_t kExaminableTalking = 2;

// Overlay data: the world messages of the first character and of the others.
constexpr std::uint32_t kFirstCharacterMessage = 0x8023E248;
constexpr std::uint32_t kOtherCharacterMessage = 0x8023E24C;

}  // namespace game::section09
