#pragma once
// The player's progress record (0x801B3618..0x801B3763): its new-game values and its byte mapping
// into the 512-byte save-slot images, which is the stored format of the player's saves.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_PROGRESS_RECORD(F, ALIAS)     \
    F(velm_game_state_new, 0x80042F20, 0x198)        \
    F(velm_save_store_game_state, 0x80043800, 0x258) \
    F(velm_save_load_game_state, 0x80043A58, 0x258)  \
    F(velm_save_copy_slot, 0x80043CB0, 0x50)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_PROGRESS_RECORD)

namespace game::section00 {

constexpr std::uint32_t kGameStateStart = 0x801B3618;
constexpr std::uint32_t kGameStateEnd = 0x801B3764;  // one past the last byte
constexpr std::uint32_t kCharacterStates = 0x801B361B;
constexpr std::uint32_t kCharacterCount = 6;
constexpr std::uint32_t kCounters = 0x801B3678;
constexpr std::uint32_t kItemCounts = 0x801B3700;

}  // namespace game::section00
