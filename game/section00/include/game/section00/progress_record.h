#pragma once
// The player's progress record (0x801B3618..0x801B3763): its new-game values and its byte mapping
// into the 512-byte save-slot images, which is the stored format of the player's saves.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_game_state_new(std::uint8_t* rdram, guest_context* ctx);
void velm_save_store_game_state(std::uint8_t* rdram, guest_context* ctx);
void velm_save_load_game_state(std::uint8_t* rdram, guest_context* ctx);
void velm_save_copy_slot(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kGameStateStart = 0x801B3618;
constexpr std::uint32_t kGameStateEnd = 0x801B3764;  // one past the last byte
constexpr std::uint32_t kCharacterStates = 0x801B361B;
constexpr std::uint32_t kCharacterCount = 6;
constexpr std::uint32_t kCounters = 0x801B3678;
constexpr std::uint32_t kItemCounts = 0x801B3700;

}  // namespace game::section00
