#pragma once
// The game's screen fade in guest RAM, as the fade clock reads it and writes it back.

#include "native/fade_clock.h"

#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_time {

inline constexpr std::uint32_t kGameFadeModeAddress = 0x801A99A0;   // signed byte
inline constexpr std::uint32_t kGameFadeLevelAddress = 0x801AA660;  // signed halfword
inline constexpr std::uint32_t kGameFadeStepAddress = 0x80171580;   // byte, levels per tick

NativeFadeSnapshot native_game_fade_read(const GuestMemory& mem);
void native_game_fade_write(const GuestMemory& mem, const NativeFadeLevel& fade);

}  // namespace velm::native_time
