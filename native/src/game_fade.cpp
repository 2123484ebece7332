#include "native/game_fade.h"

#include "game/section00/screen_fade.h"

#include <cstdint>

namespace velm::native_time {

namespace screen_fade = game::section00::fade;

NativeFadeSnapshot native_game_fade_read(const GuestMemory& mem) {
    return {mem.s16(screen_fade::kLevel), mem.s8(screen_fade::kMode), mem.u8(screen_fade::kStep)};
}

void native_game_fade_write(const GuestMemory& mem, const NativeFadeLevel& fade) {
    mem.set_s16(screen_fade::kLevel, static_cast<std::int16_t>(fade.level));
    mem.set_s8(screen_fade::kMode, static_cast<std::int8_t>(fade.mode));
}

}  // namespace velm::native_time
