#pragma once
// Kind 280, the shooting stand: it fires up to four shots at a player within 600, one an
// animation cycle, and on its defeat starts a sprite effect at frame 15 of its last animation.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_SHOOTING_STAND(F, ALIAS) \
    F(velm_s31_k280_fire, 0x8021F904, 0x1C8)    \
    F(velm_s31_k280_death, 0x8021FACC, 0xD8)    \
    F(velm_s31_k280_update, 0x8021FBA4, 0x54)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_SHOOTING_STAND)

namespace game::section31 {

// The shot's description list, the defeat's sprite script and the pc of its frame-15 test.
constexpr std::uint32_t kKind280ShotList = 0x802237C0;
constexpr std::uint32_t kKind280DefeatScript = 0x8022380C;
constexpr std::uint32_t kKind280DefeatFrameTest = 0x8021FB1C;

}  // namespace game::section31
