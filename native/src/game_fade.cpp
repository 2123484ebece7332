#include "native/game_fade.h"

namespace velm::native_time {

NativeFadeSnapshot native_game_fade_read(const GuestMemory& mem) {
    return {mem.s16(kGameFadeLevelAddress), mem.s8(kGameFadeModeAddress), mem.u8(kGameFadeStepAddress)};
}

void native_game_fade_write(const GuestMemory& mem, const NativeFadeLevel& fade) {
    mem.set_s16(kGameFadeLevelAddress, static_cast<std::int16_t>(fade.level));
    mem.set_s8(kGameFadeModeAddress, static_cast<std::int8_t>(fade.mode));
}

}  // namespace velm::native_time
